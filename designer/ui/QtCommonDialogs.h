#pragma once

#include "ICommonDialogs.h"

// The dialogs of Qt: QFileDialog, QColorDialog, QFontDialog, QPrintDialog and
// QPageSetupDialog, each run modally.
class QtCommonDialogs : public ICommonDialogs {
public:
    std::optional<FileAnswer> runFileDialog(const FileRequest& request) override;
    std::optional<QColor> runColorDialog(const QColor& initial, QList<QColor>& customColors, QWidget* owner) override;
    std::optional<QFont> runFontDialog(const QFont& initial, QWidget* owner) override;
    std::optional<PrintAnswer> runPrintDialog(const PrintRequest& request) override;
    std::optional<PageSetupAnswer> runPageSetupDialog(const PageSetupRequest& request) override;
};
