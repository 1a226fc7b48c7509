#include "QtCommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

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
