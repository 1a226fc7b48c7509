#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The platform's modal file, colour and font dialogs as GCommonDialog runs them. The seam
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
};
