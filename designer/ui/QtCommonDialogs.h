#pragma once

#include "ICommonDialogs.h"

// The dialogs of Qt: QFileDialog, QColorDialog and QFontDialog, each run modally.
class QtCommonDialogs : public ICommonDialogs {
public:
    std::optional<FileAnswer> runFileDialog(const FileRequest& request) override;
    std::optional<QColor> runColorDialog(const QColor& initial, QList<QColor>& customColors, QWidget* owner) override;
    std::optional<QFont> runFontDialog(const QFont& initial, QWidget* owner) override;
};
