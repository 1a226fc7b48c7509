#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// The platform's modal file, colour, font, print and page-setup dialogs as GCommonDialog runs them. The seam
// lets tests answer for the user; the program uses QtCommonDialogs.
class ICommonDialogs {
public:
    struct FileRequest {
        bool save = false;
        QWidget* owner = nullptr; // nullptr: no owner
        QString title;
        QString initialFolder;
        QString fileName; // the proposed name
        QStringList filters; // name filters, "Description (*.a *.b)"
        qint32 filterIndex = 0; // 0-based, the filter shown first
        QString defaultExtension; // added to a name typed without one
        bool overwritePrompt = false;
        bool fileMustExist = false;
        bool multiSelect = false;
    };
    struct FileAnswer {
        QStringList files; // at least one
        qint32 filterIndex = 0; // 0-based; -1 when there are no filters
    };

    virtual ~ICommonDialogs() = default;

    // nullopt when the user cancelled.
    virtual std::optional<FileAnswer> runFileDialog(const FileRequest& request) = 0;
    // customColors holds 16 colours; the dialog may change them whatever the answer.
    virtual std::optional<QColor> runColorDialog(const QColor& initial, QList<QColor>& customColors,
                                                 QWidget* owner) = 0;
    virtual std::optional<QFont> runFontDialog(const QFont& initial, QWidget* owner) = 0;

    // Page ranges of the print dialog, as its range flag bits number them.
    static constexpr qint32 RangeAll = 0;
    static constexpr qint32 RangeSelection = 1;
    static constexpr qint32 RangePages = 2;
    struct PrintRequest {
        QWidget* owner = nullptr;
        qint32 range = RangeAll;
        qint32 fromPage = 0; // 0: no page range given
        qint32 toPage = 0;
        qint32 minPage = 0;
        qint32 maxPage = 0;
        qint32 copies = 1;
        bool collate = false;
        bool printToFile = false;
        bool selectionEnabled = true;
        bool pageRangeEnabled = true;
        bool printToFileEnabled = true;
    };
    struct PrintAnswer {
        std::shared_ptr<QPrinter> printer; // the device the user chose, set up as chosen
        qint32 range = RangeAll;
        qint32 fromPage = 0;
        qint32 toPage = 0;
        qint32 copies = 1;
        bool collate = false;
        bool printToFile = false;
    };
    struct PageSetupRequest {
        QWidget* owner = nullptr;
        bool millimetres = false; // margins in millimetres, else in inches
        QMarginsF margins;
        QMarginsF minimumMargins;
        qint32 paperSize = 0; // a paper-size number; 0: the printer's own
        qint32 orientation = 0; // 1 portrait, 2 landscape; 0: the printer's own
    };
    struct PageSetupAnswer {
        std::shared_ptr<QPrinter> printer;
        QMarginsF margins; // in the request's unit
    };
    virtual std::optional<PrintAnswer> runPrintDialog(const PrintRequest& request) = 0;
    virtual std::optional<PageSetupAnswer> runPageSetupDialog(const PageSetupRequest& request) = 0;
};
