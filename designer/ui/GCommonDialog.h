#pragma once

#include "ICommonDialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>

class Dispatch;
class QPrinter;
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

    // The chosen colour, or -1 when cancelled; lCurColor -1 starts from black. Qt's dialog
    // always offers every colour with its full editor, so the old shape flags have no
    // counterpart here.
    qint32 VBChooseColor(qint32 lCurColor = -1, QWidget* hWndOwner = nullptr);
    // Custom colour 0 to 15; -1 for another index, whose setting is ignored.
    qint32 getCustomColor(qint32 i);
    void setCustomColor(qint32 i, qint32 lColor);

    // Name, size, bold, italic, underline and strike-through come from CurFont and go back
    // to it on OK.
    bool VBChooseFont(QFont& CurFont, QWidget* hWndOwner = nullptr);

    // The print dialog's flag bits that have a meaning here. The range bits also say which
    // range the dialog starts with and which the user chose.
    static constexpr qint32 PrintSelection = 0x1;
    static constexpr qint32 PrintPageNums = 0x2;
    static constexpr qint32 PrintNoSelection = 0x4;
    static constexpr qint32 PrintNoPageNums = 0x8;
    static constexpr qint32 PrintCollate = 0x10;
    static constexpr qint32 PrintToFile = 0x20;
    static constexpr qint32 PrintDisablePrintToFile = 0x80000;
    // Hook and custom-template bits, always cleared.
    static constexpr qint32 PrintHookAndTemplateBits = 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000;

    // The print dialog. In: the range to start with (0 all, 1 selection, 2 pages), the page
    // range and its bounds (0 for none), copies, collate and print to file, extra flag bits.
    // On OK: the printer device set up as chosen in hDC, the chosen range, pages, copies,
    // collate and print to file, the dialog's flag bits, and the copies, orientation, paper
    // size and print quality copied into voPrinter by name (what it refuses is skipped);
    // True. On cancel: hDC empty, flags 0, the rest as given; False.
    bool VBPrintDlg(std::shared_ptr<QPrinter>& hDC, qint32& iPrintRange, qint32& iFromPage, qint32& iToPage,
                    qint32 iMinPage, qint32 iMaxPage, qint32& iCopies, bool& bCollate, bool& bPrintToFile,
                    Dispatch* voPrinter = nullptr, QWidget* hWndOwner = nullptr, qint32* lFlags = nullptr);
    // The page-setup dialog. Margins in inches, or millimetres with bMillimetres; the paper
    // size (a paper-size number, 0 for the printer's) and the orientation (1 portrait, 2
    // landscape, 0 for the printer's) to start with. On OK: the chosen margins, paper size,
    // orientation and print quality, the same four printer values copied into voPrinter by
    // name; True. On cancel everything stays as given; False.
    bool VBPageSetupDlg(bool bMillimetres, QMarginsF& Margins, const QMarginsF& MinMargins, qint32& iPaperSize,
                        qint32& iOrientation, qint32& iPrintQuality, Dispatch* voPrinter = nullptr,
                        QWidget* hWndOwner = nullptr);

    // The four printer values, as the printer object takes them by name.
    struct PrinterValues {
        qint32 copies = 1;
        qint32 orientation = 1; // 1 portrait, 2 landscape
        qint32 paperSize = 0; // the paper-size number; 0 for a size that has none
        qint32 printQuality = 0; // dots per inch
    };
    static PrinterValues valuesOf(const QPrinter& printer);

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
    static void copyToPrinterObject(const PrinterValues& values, Dispatch* voPrinter);

    std::shared_ptr<ICommonDialogs> moDialogs;
    qint32 mlAPIReturn = 0;
    qint32 mlExtendedError = 0;
    QList<QColor> m_customColors;
    bool mbCustomColorsInitialised = false;
};
