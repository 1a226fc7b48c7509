#include "QtCommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

std::optional<ICommonDialogs::FileAnswer> QtCommonDialogs::runFileDialog(const FileRequest& request)
{
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.multiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.filters.value(request.filterIndex, request.filters.first()));
    }
    if (!request.fileName.isEmpty()) {
        const QFileInfo proposed(request.fileName);
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileAnswer{dialog.selectedFiles(), static_cast<qint32>(request.filters.indexOf(dialog.selectedNameFilter()))};
}

std::optional<QColor> QtCommonDialogs::runColorDialog(const QColor& initial, QList<QColor>& customColors,
                                                      QWidget* owner)
{
    // Qt keeps one set of custom colours per process; each wrapper brings its own.
    const int count = std::min<int>(QColorDialog::customCount(), static_cast<int>(customColors.size()));
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, customColors[i]);
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), owner);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < count; ++i)
        customColors[i] = QColorDialog::customColor(i);
    if (!accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtCommonDialogs::runFontDialog(const QFont& initial, QWidget* owner)
{
    QFontDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<ICommonDialogs::PrintAnswer> QtCommonDialogs::runPrintDialog(const PrintRequest& request)
{
    auto printer = std::make_shared<QPrinter>();
    printer->setCopyCount(std::max(1, request.copies));
    printer->setCollateCopies(request.collate);
    printer->setFromTo(request.fromPage, request.toPage);
    printer->setPrintRange(request.range == RangeSelection ? QPrinter::Selection
                           : request.range == RangePages   ? QPrinter::PageRange
                                                           : QPrinter::AllPages);
    QPrintDialog dialog(printer.get(), request.owner);
    if (request.minPage > 0 || request.maxPage > 0)
        dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionEnabled);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.pageRangeEnabled);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, request.printToFileEnabled);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintAnswer answer;
    answer.range = printer->printRange() == QPrinter::Selection   ? RangeSelection
                   : printer->printRange() == QPrinter::PageRange ? RangePages
                                                                  : RangeAll;
    answer.fromPage = printer->fromPage();
    answer.toPage = printer->toPage();
    answer.copies = printer->copyCount();
    answer.collate = printer->collateCopies();
    answer.printToFile = !printer->outputFileName().isEmpty();
    answer.printer = std::move(printer);
    return answer;
}

std::optional<ICommonDialogs::PageSetupAnswer> QtCommonDialogs::runPageSetupDialog(const PageSetupRequest& request)
{
    auto printer = std::make_shared<QPrinter>();
    const QPageLayout::Unit unit = request.millimetres ? QPageLayout::Millimeter : QPageLayout::Inch;
    QPageLayout layout = printer->pageLayout();
    if (request.paperSize > 0) {
        const QPageSize size(QPageSize::id(request.paperSize));
        if (size.isValid())
            layout.setPageSize(size);
    }
    if (request.orientation == 1 || request.orientation == 2)
        layout.setOrientation(request.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setUnits(unit);
    layout.setMinimumMargins(request.minimumMargins);
    layout.setMargins(request.margins);
    printer->setPageLayout(layout);
    QPageSetupDialog dialog(printer.get(), request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PageSetupAnswer answer;
    answer.margins = printer->pageLayout().margins(unit);
    answer.printer = std::move(printer);
    return answer;
}
