#pragma once

#include "ICommonDialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>

class QWidget;

// The common dialogs behind plain calls: the caller fills a few arguments, calls one member
// and reads the user's choice back from the same arguments. Nothing is raised for a cancelled
// dialog and nothing is shown but the dialog itself. An owner of nullptr means no owner.
// Colours are RGB numbers (red in the low byte).
class GCommonDialog {
public:
    // The file dialogs' flag bits that have a meaning here.
    static constexpr qint32 FlagReadOnly = 0x1;
    static constexpr qint32 FlagOverwritePrompt = 0x2;
    static constexpr qint32 FlagHideReadOnly = 0x4;
    static constexpr qint32 FlagEnableHook = 0x20;
    static constexpr qint32 FlagEnableTemplate = 0x40;
    static constexpr qint32 FlagAllowMultiSelect = 0x200;
    static constexpr qint32 FlagFileMustExist = 0x1000;
    // Names and titles travel in buffers of this many characters.
    static constexpr qint32 BufferLength = 260;

    // The Qt dialogs unless another platform is given.
    explicit GCommonDialog(std::shared_ptr<ICommonDialogs> voDialogs = nullptr);

    // 1 when the user confirmed the last dialog, 0 when it was cancelled.
    qint32 getAPIReturn() const { return mlAPIReturn; }
    // Always 0 after a dialog: Qt's dialogs report no extended error.
    qint32 getExtendedError() const { return mlExtendedError; }

    // The filter is "description|pattern|description|pattern", parts ended by "|" or ":",
    // patterns separated by ";". In: the proposed name and title, the first filter shown
    // (1-based), extra flag bits. Out on OK: the chosen path and its title, the chosen pair
    // as description, NUL, pattern, its index and the dialog's flags; on cancel: empty texts,
    // index and flags 0. A proposed name or title longer than BufferLength raises 5 before
    // any dialog opens.
    bool VBGetSaveFileName(QString& sFileName, QString& sFileTitle, bool bOverwritePrompt, QString& sFilter,
                           qint32& iFilterIndex, const QString& sInitDir, const QString& sDlgTitle,
                           const QString& sDefExt, QWidget* hWndOwner, qint32& lFlags);
    // As the save dialog; the file must exist with FlagFileMustExist, several files may be
    // chosen with FlagAllowMultiSelect (then the name is the folder, NUL, and the file names
    // separated by NUL, and the title is empty). On cancel the filter index is -1.
    bool VBGetOpenFileName(QString& sFileName, QString& sFileTitle, bool bFileMustExist, bool bMultiSelect,
                           bool& bReadOnly, bool bHideReadOnly, QString& sFilter, qint32& iFilterIndex,
                           const QString& sInitDir, const QString& sDlgTitle, const QString& sDefExt,
                           QWidget* hWndOwner, qint32& lFlags);
    // The name part of a path; "" when there is none or it does not fit the buffer.
    QString VBGetFileTitle(const QString& sFileName) const;

    // The chosen colour, or -1 when cancelled. lCurColor -1 starts from black. The dialog
    // always offers every colour and its full editor, so the shape flags and lFlags change
    // nothing.
    qint32 VBChooseColor(qint32 lCurColor = -1, bool bAnyColor = true, bool bFullOpen = false,
                         bool bDisableFullOpen = false, QWidget* hWndOwner = nullptr, qint32 lFlags = 0);
    // Custom colour 0 to 15; -1 for another index, whose setting is ignored.
    qint32 getCustomColor(qint32 i);
    void setCustomColor(qint32 i, qint32 lColor);

    // Name, size, bold, italic, underline and strike-through come from CurFont and go back
    // to it on OK.
    bool VBChooseFont(QFont& CurFont, QWidget* hWndOwner = nullptr, qint32 lFlags = 0);

    static qint32 rgbOf(const QColor& color);
    static QColor colorOf(qint32 lColor);

private:
    struct FilterPairs {
        QStringList descriptions;
        QStringList patterns;
    };
    static FilterPairs parseFilter(const QString& sFilter);
    static void checkBuffer(const QString& value);
    // Resets the answers, checks the buffers and runs the dialog with the filters.
    std::optional<ICommonDialogs::FileAnswer> askForFile(ICommonDialogs::FileRequest& request, const QString& sFileName,
                                                         const QString& sFileTitle, const FilterPairs& pairs,
                                                         qint32 iFilterIndex);
    static void readChosenFilter(const FilterPairs& pairs, qint32 chosen, QString& sFilter, qint32& iFilterIndex);
    void initCustomColors();

    std::shared_ptr<ICommonDialogs> moDialogs;
    qint32 mlAPIReturn = 0;
    qint32 mlExtendedError = 0;
    QList<QColor> m_customColors;
    bool mbCustomColorsInitialised = false;
};
