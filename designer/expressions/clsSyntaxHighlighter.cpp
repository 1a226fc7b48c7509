#include "clsSyntaxHighlighter.h"

#include "ErrorHandling.h"
#include "LogCategories.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace {
const QString initSource = QStringLiteral("Designer.clsSyntaxHighlighter.init()");

QColor fromWindowsColor(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
}

clsSyntaxHighlighter::~clsSyntaxHighlighter()
{
    if (mrtbText)
        disconnect(mrtbText, nullptr, this, nullptr);
}

void clsSyntaxHighlighter::init(QTextEdit* voText, std::shared_ptr<IParser> voParser)
{
    if (!voText || !voParser)
        throw RaisedError(InitFailed, initSource);
    try {
        mlWordStart = mlWordEnd = 0;
        mrtbText = voText;
        moParser = std::move(voParser);
        mrtbText->setTextColor(Qt::black);
        mlDefaultColor = 0;
        moColors = moParser->getWordTypes();
        if (!moColors)
            throw RaisedError(InitFailed, initSource);
        setDefaultColors();
        connect(mrtbText, &QTextEdit::textChanged, this, &clsSyntaxHighlighter::onChange);
        connect(mrtbText, &QTextEdit::cursorPositionChanged, this, &clsSyntaxHighlighter::onSelChange);
        connect(mrtbText, &QTextEdit::selectionChanged, this, &clsSyntaxHighlighter::onSelChange);
        mbInitialised = true;
        m_hasColouredText = false;
        onChange();
    } catch (...) {
        moColors.reset();
        throw RaisedError(InitFailed, initSource);
    }
}

void clsSyntaxHighlighter::setColors(std::shared_ptr<IParser::WordTypes> voColors)
{
    if (voColors)
        moColors = std::move(voColors);
}

void clsSyntaxHighlighter::setDefaultColors()
{
    const std::pair<const char*, qint32> colours[] = {{"T0", 0xFF0000}, {"T1", 0xFF}, {"T2", 0},
                                                      {"T3", 0xFF00FF}, {"T4", 0},    {"T5", 0}};
    for (const auto& [key, colour] : colours)
        moColors->add(colour, QLatin1String(key), true);
}

void clsSyntaxHighlighter::onSelChange()
{
    if (!mbListening || !mrtbText)
        return;
    if (mbHasLastCaret)
        mlPreviousCaret = mlLastCaret;
    else
        mbHasLastCaret = true;
    mlLastCaret = mrtbText->textCursor().selectionStart();
}

void clsSyntaxHighlighter::onChange()
{
    if (!mbListening || !mrtbText)
        return;
    // The colours are undo steps of their own, after the edit that called for them. A change
    // that leaves the text as it was coloured is such a step being undone or redone:
    // colouring again would record a new step and the user's own edits could never be
    // undone. Once the document has carried it out, an undo that took back only an edit's
    // colours takes back the edit too, so one undo never leaves stale colours behind.
    if (m_hasColouredText && mrtbText->toPlainText() == m_text) {
        m_undoToComplete = true;
        QTimer::singleShot(0, this, &clsSyntaxHighlighter::completeUndo);
    } else {
        // An edit that came first: the undo to complete would be that edit.
        m_undoToComplete = false;
        recolorFromCaret();
    }
}

void clsSyntaxHighlighter::completeUndo()
{
    if (!std::exchange(m_undoToComplete, false) || !mbListening || !mrtbText)
        return;
    if (!coloursMatchText() && mrtbText->document()->isUndoAvailable())
        mrtbText->undo();
}

bool clsSyntaxHighlighter::coloursMatchText()
{
    m_text = mrtbText->toPlainText();
    m_checkOnly = true;
    m_coloursDiffer = false;
    try {
        mlWordStart = mlWordEnd = 1;
        for (const QChar c : std::as_const(m_text))
            processCharacter(c);
        colorCurrentWord();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsSyntaxHighlighter.coloursMatchText");
    }
    m_checkOnly = false;
    return !m_coloursDiffer;
}

bool clsSyntaxHighlighter::isBoundary(QChar c) const
{
    return moParser->isWordBoundaryCharacters(static_cast<qint16>(c.unicode()));
}

void clsSyntaxHighlighter::recolorFromCaret()
{
    mbListening = false;
    const QTextCursor userCursor = mrtbText->textCursor();
    mlSavedCaret = userCursor.selectionStart();
    mlScanStart = std::min(mlPreviousCaret, mlSavedCaret) + 1;
    m_text = mrtbText->toPlainText();
    QTextDocument* document = mrtbText->document();
    // A text with no edit behind it (given whole) gets its colours outside the undo history:
    // an undo would only take them away.
    const bool outsideHistory =
        document->isUndoRedoEnabled() && !document->isUndoAvailable() && !document->isRedoAvailable();
    if (outsideHistory)
        document->setUndoRedoEnabled(false);
    m_painter = QTextCursor(document);
    m_painter.beginEditBlock();
    try {
        const qint32 length = static_cast<qint32>(m_text.size());
        mlScanStart = std::min(mlScanStart, length + 1);
        qint32 w = mlScanStart - 1;
        while (w >= 1 && !isBoundary(m_text[w - 1]))
            --w;
        const qint32 wordStart = w + 1;
        qint32 from = wordStart;
        if (mlScanStart >= 2 && wordStart < mlScanStart) {
            try {
                if (mlScanStart > length || isBoundary(m_text[mlScanStart - 1])) {
                    mlWordStart = wordStart;
                    mlWordEnd = mlScanStart;
                    colorCurrentWord();
                    from = mlScanStart;
                }
            } catch (...) {
                ErrorHandling::cleared(lcDesigner(), "clsSyntaxHighlighter.recolorFromCaret");
            }
        }
        mlWordStart = mlWordEnd = from;
        for (qint32 i = from; i <= length; ++i)
            processCharacter(m_text[i - 1]);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsSyntaxHighlighter.recolorFromCaret");
    }
    try {
        colorCurrentWord();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsSyntaxHighlighter.recolorFromCaret");
    }
    m_painter.endEditBlock();
    m_painter = QTextCursor();
    if (outsideHistory)
        document->setUndoRedoEnabled(true);
    m_hasColouredText = true;
    // The user's caret and an empty selection, typing on in the default colour.
    QTextCursor restored = userCursor;
    restored.setPosition(mlSavedCaret);
    mrtbText->setTextCursor(restored);
    mrtbText->setTextColor(fromWindowsColor(mlDefaultColor));
    mbListening = true;
}

void clsSyntaxHighlighter::processCharacter(QChar c)
{
    if (!mbInitialised)
        return;
    if (isBoundary(c)) {
        colorCurrentWord();
        mlWordStart = mlWordEnd;
        mlWordEnd = mlWordEnd + 1;
        colorCurrentWord();
        mlWordStart = mlWordEnd;
    } else {
        ++mlWordEnd;
    }
}

void clsSyntaxHighlighter::colorCurrentWord()
{
    if (mlWordEnd <= mlWordStart)
        return; // an empty word colours nothing
    const QString word = m_text.mid(mlWordStart - 1, mlWordEnd - mlWordStart);
    const QColor colour = fromWindowsColor(moColors->item(moParser->qualifyWord(word)));
    if (hasColour(mlWordStart - 1, mlWordEnd - 1, colour))
        return;
    if (m_checkOnly) {
        m_coloursDiffer = true;
        return;
    }
    m_painter.setPosition(mlWordStart - 1);
    m_painter.setPosition(mlWordEnd - 1, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(colour);
    m_painter.mergeCharFormat(format);
}

bool clsSyntaxHighlighter::hasColour(qint32 from, qint32 to, const QColor& colour) const
{
    QTextCursor probe(mrtbText->document());
    for (qint32 position = from + 1; position <= to; ++position) {
        probe.setPosition(position); // the format of the character before it
        const QBrush foreground = probe.charFormat().foreground();
        if (foreground.style() == Qt::NoBrush || foreground.color() != colour)
            return false;
    }
    return true;
}
