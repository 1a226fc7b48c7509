#include "GCommonDialog.h"

#include "QtCommonDialogs.h"
#include "RaisedError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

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

qint32 GCommonDialog::VBChooseColor(qint32 lCurColor, bool, bool, bool, QWidget* hWndOwner, qint32)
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

bool GCommonDialog::VBChooseFont(QFont& CurFont, QWidget* hWndOwner, qint32)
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
