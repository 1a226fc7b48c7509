#include "GCommonDialog.h"

#include "Dispatch.h"
#include "QtCommonDialogs.h"
#include "RaisedError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPrinter>

namespace {
const QChar nul(u'\0');

// A name read back from a buffer ends at its first NUL.
QString upToNul(const QString& value)
{
    const qsizetype end = value.indexOf(nul);
    return end < 0 ? value : value.left(end);
}

QString qtFilter(const QString& description, const QString& pattern)
{
    QString patterns = pattern;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return description + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}

qint32 withoutHookBits(qint32 flags)
{
    return flags & ~(GCommonDialog::FlagEnableHook | GCommonDialog::FlagEnableTemplate);
}
}

GCommonDialog::GCommonDialog(std::shared_ptr<ICommonDialogs> voDialogs)
    : moDialogs(voDialogs ? std::move(voDialogs) : std::make_shared<QtCommonDialogs>())
{
}

GCommonDialog::FilterPairs GCommonDialog::parseFilter(const QString& sFilter)
{
    QString text = sFilter;
    text.replace(QLatin1Char('|'), nul).replace(QLatin1Char(':'), nul);
    const QStringList parts = text.split(nul);
    FilterPairs pairs;
    // A description without a pattern after it is no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        pairs.descriptions << parts[i];
        pairs.patterns << parts[i + 1];
    }
    return pairs;
}

void GCommonDialog::checkBuffer(const QString& value)
{
    if (value.size() > BufferLength)
        throw RaisedError::vb(VbError::InvalidProcedureCall, QStringLiteral("GCommonDialog"));
}

std::optional<ICommonDialogs::FileAnswer> GCommonDialog::askForFile(ICommonDialogs::FileRequest& request,
                                                                    const QString& sFileName,
                                                                    const QString& sFileTitle,
                                                                    const FilterPairs& pairs, qint32 iFilterIndex)
{
    mlAPIReturn = 0;
    mlExtendedError = 0;
    checkBuffer(sFileName);
    checkBuffer(sFileTitle);
    request.fileName = upToNul(sFileName);
    for (qsizetype i = 0; i < pairs.descriptions.size(); ++i)
        request.filters << qtFilter(pairs.descriptions[i], pairs.patterns[i]);
    request.filterIndex = std::max(iFilterIndex, 1) - 1;
    auto answer = moDialogs->runFileDialog(request);
    if (answer)
        mlAPIReturn = 1;
    return answer;
}

void GCommonDialog::readChosenFilter(const FilterPairs& pairs, qint32 chosen, QString& sFilter, qint32& iFilterIndex)
{
    iFilterIndex = chosen < 0 ? 0 : chosen + 1;
    sFilter = chosen < 0 || chosen >= pairs.descriptions.size()
                  ? QString()
                  : pairs.descriptions[chosen] + nul + pairs.patterns[chosen];
}

bool GCommonDialog::VBGetSaveFileName(QString& sFileName, QString& sFileTitle, bool bOverwritePrompt,
                                      QString& sFilter, qint32& iFilterIndex, const QString& sInitDir,
                                      const QString& sDlgTitle, const QString& sDefExt, QWidget* hWndOwner,
                                      qint32& lFlags)
{
    qint32 flags = withoutHookBits(lFlags) | FlagHideReadOnly;
    if (bOverwritePrompt)
        flags |= FlagOverwritePrompt;
    const FilterPairs pairs = parseFilter(sFilter);
    ICommonDialogs::FileRequest request;
    request.save = true;
    request.owner = hWndOwner;
    request.title = sDlgTitle;
    request.initialFolder = sInitDir;
    request.defaultExtension = sDefExt;
    request.overwritePrompt = bOverwritePrompt;

    const auto answer = askForFile(request, sFileName, sFileTitle, pairs, iFilterIndex);
    if (!answer) {
        sFileName.clear();
        sFileTitle.clear();
        sFilter.clear();
        iFilterIndex = 0;
        lFlags = 0;
        return false;
    }
    sFileName = upToNul(answer->files.first());
    sFileTitle = VBGetFileTitle(sFileName);
    lFlags = flags;
    readChosenFilter(pairs, answer->filterIndex, sFilter, iFilterIndex);
    return true;
}

bool GCommonDialog::VBGetOpenFileName(QString& sFileName, QString& sFileTitle, bool bFileMustExist, bool bMultiSelect,
                                      bool& bReadOnly, bool bHideReadOnly, QString& sFilter, qint32& iFilterIndex,
                                      const QString& sInitDir, const QString& sDlgTitle, const QString& sDefExt,
                                      QWidget* hWndOwner, qint32& lFlags)
{
    qint32 flags = withoutHookBits(lFlags);
    if (bFileMustExist)
        flags |= FlagFileMustExist;
    if (bMultiSelect)
        flags |= FlagAllowMultiSelect;
    if (bReadOnly)
        flags |= FlagReadOnly;
    if (bHideReadOnly)
        flags |= FlagHideReadOnly;
    const FilterPairs pairs = parseFilter(sFilter);
    ICommonDialogs::FileRequest request;
    request.owner = hWndOwner;
    request.title = sDlgTitle;
    request.initialFolder = sInitDir;
    request.defaultExtension = sDefExt;
    request.fileMustExist = bFileMustExist;
    request.multiSelect = bMultiSelect;

    const auto answer = askForFile(request, sFileName, sFileTitle, pairs, iFilterIndex);
    if (!answer) {
        sFileName.clear();
        sFileTitle.clear();
        sFilter.clear();
        iFilterIndex = -1;
        lFlags = 0;
        return false;
    }
    if (answer->files.size() == 1) {
        sFileName = upToNul(answer->files.first());
        sFileTitle = VBGetFileTitle(sFileName);
    } else {
        // Several files: their folder, then each name, NUL-separated.
        QStringList parts{QFileInfo(answer->files.first()).absolutePath()};
        for (const QString& file : answer->files)
            parts << QFileInfo(file).fileName();
        sFileName = parts.join(nul);
        sFileTitle.clear();
    }
    // Qt's dialog has no read-only box: the caller's choice stands.
    bReadOnly = (flags & FlagReadOnly) != 0;
    lFlags = flags;
    readChosenFilter(pairs, answer->filterIndex, sFilter, iFilterIndex);
    return true;
}

QString GCommonDialog::VBGetFileTitle(const QString& sFileName) const
{
    const QString title = QFileInfo(upToNul(sFileName)).fileName();
    return title.size() < BufferLength ? title : QString();
}

qint32 GCommonDialog::rgbOf(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor GCommonDialog::colorOf(qint32 lColor)
{
    return QColor(lColor & 0xFF, (lColor >> 8) & 0xFF, (lColor >> 16) & 0xFF);
}

void GCommonDialog::initCustomColors()
{
    if (mbCustomColorsInitialised)
        return;
    // The sixteen system colours, in their old order: scroll bar, desktop, active and inactive
    // caption, menu, window, window frame, menu text, window text, caption text, active and
    // inactive border, workspace, highlight, highlighted text, button face.
    const QPalette palette = QGuiApplication::palette();
    const QColor system[16] = {
        palette.color(QPalette::Button),        palette.color(QPalette::Dark),
        palette.color(QPalette::Highlight),     palette.color(QPalette::Inactive, QPalette::Highlight),
        palette.color(QPalette::Window),        palette.color(QPalette::Base),
        palette.color(QPalette::Shadow),        palette.color(QPalette::WindowText),
        palette.color(QPalette::Text),          palette.color(QPalette::HighlightedText),
        palette.color(QPalette::Window),        palette.color(QPalette::Inactive, QPalette::Window),
        palette.color(QPalette::Mid),           palette.color(QPalette::Highlight),
        palette.color(QPalette::HighlightedText), palette.color(QPalette::Button)};
    m_customColors = QList<QColor>(std::begin(system), std::end(system));
    mbCustomColorsInitialised = true;
}

qint32 GCommonDialog::VBChooseColor(qint32 lCurColor, QWidget* hWndOwner)
{
    mlAPIReturn = 0;
    mlExtendedError = 0;
    initCustomColors();
    const auto chosen = moDialogs->runColorDialog(lCurColor == -1 ? QColor() : colorOf(lCurColor), m_customColors,
                                                  hWndOwner);
    if (!chosen)
        return -1;
    mlAPIReturn = 1;
    return rgbOf(*chosen);
}

qint32 GCommonDialog::getCustomColor(qint32 i)
{
    initCustomColors();
    return i < 0 || i > 15 ? -1 : rgbOf(m_customColors[i]);
}

void GCommonDialog::setCustomColor(qint32 i, qint32 lColor)
{
    initCustomColors();
    if (i >= 0 && i <= 15)
        m_customColors[i] = colorOf(lColor);
}

bool GCommonDialog::VBChooseFont(QFont& CurFont, QWidget* hWndOwner)
{
    mlAPIReturn = 0;
    mlExtendedError = 0;
    const auto chosen = moDialogs->runFontDialog(CurFont, hWndOwner);
    if (!chosen)
        return false;
    mlAPIReturn = 1;
    CurFont.setFamily(chosen->family());
    CurFont.setPointSizeF(chosen->pointSizeF());
    CurFont.setBold(chosen->bold());
    CurFont.setItalic(chosen->italic());
    CurFont.setUnderline(chosen->underline());
    CurFont.setStrikeOut(chosen->strikeOut());
    return true;
}

GCommonDialog::PrinterValues GCommonDialog::valuesOf(const QPrinter& printer)
{
    PrinterValues values;
    const QPageLayout layout = printer.pageLayout();
    values.copies = printer.copyCount();
    values.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    values.paperSize = layout.pageSize().windowsId();
    values.printQuality = printer.resolution();
    return values;
}

void GCommonDialog::copyToPrinterObject(const PrinterValues& values, Dispatch* voPrinter)
{
    if (!voPrinter)
        return;
    const std::pair<const char*, qint32> named[] = {{"Copies", values.copies},
                                                    {"Orientation", values.orientation},
                                                    {"PaperSize", values.paperSize},
                                                    {"PrintQuality", values.printQuality}};
    for (const auto& [name, value] : named) {
        try {
            voPrinter->put(QLatin1String(name), Variant(value));
        } catch (...) {
            // A value the printer object refuses is left as it is.
        }
    }
}

bool GCommonDialog::VBPrintDlg(std::shared_ptr<QPrinter>& hDC, qint32& iPrintRange, qint32& iFromPage, qint32& iToPage,
                               qint32 iMinPage, qint32 iMaxPage, qint32& iCopies, bool& bCollate, bool& bPrintToFile,
                               Dispatch* voPrinter, QWidget* hWndOwner, qint32* lFlags)
{
    mlAPIReturn = 0;
    mlExtendedError = 0;
    hDC.reset();
    const qint32 flags = (lFlags ? *lFlags : 0) & ~PrintHookAndTemplateBits;
    ICommonDialogs::PrintRequest request;
    request.owner = hWndOwner;
    request.range = iPrintRange == ICommonDialogs::RangeSelection || iPrintRange == ICommonDialogs::RangePages
                        ? iPrintRange
                        : ICommonDialogs::RangeAll;
    request.fromPage = iFromPage;
    request.toPage = iToPage;
    request.minPage = iMinPage;
    request.maxPage = iMaxPage;
    request.copies = iCopies;
    request.collate = bCollate || (flags & PrintCollate);
    request.printToFile = bPrintToFile || (flags & PrintToFile);
    request.selectionEnabled = !(flags & PrintNoSelection);
    request.pageRangeEnabled = !(flags & PrintNoPageNums);
    request.printToFileEnabled = !(flags & PrintDisablePrintToFile);
    const auto answer = moDialogs->runPrintDialog(request);
    if (!answer || !answer->printer) {
        if (lFlags)
            *lFlags = 0;
        return false;
    }
    mlAPIReturn = 1;
    hDC = answer->printer;
    iPrintRange = answer->range;
    iFromPage = answer->fromPage;
    iToPage = answer->toPage;
    iCopies = answer->copies;
    bCollate = answer->collate;
    bPrintToFile = answer->printToFile;
    if (lFlags) {
        qint32 chosen = flags & ~(PrintSelection | PrintPageNums | PrintCollate | PrintToFile);
        chosen |= answer->range == ICommonDialogs::RangeSelection ? PrintSelection
                  : answer->range == ICommonDialogs::RangePages   ? PrintPageNums
                                                                  : 0;
        chosen |= (answer->collate ? PrintCollate : 0) | (answer->printToFile ? PrintToFile : 0);
        *lFlags = chosen;
    }
    PrinterValues values = valuesOf(*answer->printer);
    values.copies = answer->copies;
    copyToPrinterObject(values, voPrinter);
    return true;
}

bool GCommonDialog::VBPageSetupDlg(bool bMillimetres, QMarginsF& Margins, const QMarginsF& MinMargins,
                                   qint32& iPaperSize, qint32& iOrientation, qint32& iPrintQuality, Dispatch* voPrinter,
                                   QWidget* hWndOwner)
{
    mlAPIReturn = 0;
    mlExtendedError = 0;
    ICommonDialogs::PageSetupRequest request;
    request.owner = hWndOwner;
    request.millimetres = bMillimetres;
    request.margins = Margins;
    request.minimumMargins = MinMargins;
    request.paperSize = iPaperSize;
    request.orientation = iOrientation;
    const auto answer = moDialogs->runPageSetupDialog(request);
    if (!answer || !answer->printer)
        return false;
    mlAPIReturn = 1;
    const PrinterValues values = valuesOf(*answer->printer);
    Margins = answer->margins;
    iPaperSize = values.paperSize;
    iOrientation = values.orientation;
    iPrintQuality = values.printQuality;
    copyToPrinterObject(values, voPrinter);
    return true;
}
