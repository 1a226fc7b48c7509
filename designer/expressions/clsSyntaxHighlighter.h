#pragma once

#include "IParser.h"
#include "RaisedError.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

// Colours the words of an editor box by their class while the user types. A change
// recolours from the start of the word at the earlier of the last two carets to the end of
// the text; the user's caret and selection are left as they were.
class clsSyntaxHighlighter : public QObject {
public:
    static constexpr qint32 InitFailed = interfaceError(6600);

    clsSyntaxHighlighter() = default;
    ~clsSyntaxHighlighter() override;

    // Binds the box (not owned) and colours the text it holds. 6600 without a box or a
    // parser, or when the set-up fails.
    void init(QTextEdit* voText, std::shared_ptr<IParser> voParser);
    // Replaces the colour table (class name -> 0x00BBGGRR) when one is given.
    void setColors(std::shared_ptr<IParser::WordTypes> voColors);

private:
    void onChange();
    void onSelChange();
    void recolorFromCaret();
    void processCharacter(QChar c);
    void colorCurrentWord();
    // After an undo that took back only colours: takes back the edit they belonged to.
    void completeUndo();
    // Whether every word of the text has its class's colour; changes nothing.
    bool coloursMatchText();
    // Whether every character from the 0-based position from up to to has that colour.
    bool hasColour(qint32 from, qint32 to, const QColor& colour) const;
    bool isBoundary(QChar c) const;
    void setDefaultColors();

    bool mbListening = true;
    bool mbInitialised = false;
    qint32 mlDefaultColor = 0;
    QPointer<QTextEdit> mrtbText;
    std::shared_ptr<IParser> moParser;
    qint32 mlWordStart = 0; // 1-based first character
    qint32 mlWordEnd = 0; // just after the word
    qint32 mlPreviousCaret = 0;
    std::shared_ptr<IParser::WordTypes> moColors;
    qint32 mlSavedCaret = 0;
    qint32 mlScanStart = 0;
    qint32 mlLastCaret = 0;
    bool mbHasLastCaret = false;
    QTextCursor m_painter; // colours the words without moving the user's caret
    QString m_text; // the text as last coloured or looked over
    bool m_hasColouredText = false;
    bool m_undoToComplete = false;
    bool m_checkOnly = false; // colorCurrentWord only notes a word whose colour differs
    bool m_coloursDiffer = false;
};
