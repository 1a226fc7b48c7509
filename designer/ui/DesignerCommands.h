#pragma once

#include <QList>
#include <QString>
#include <Qt>
#include <QtGlobal>

// The designer's command numbers. A number names one command wherever it stands (menu,
// toolbar, popup); documents find a command by its number to read or set its check mark.
namespace DesignerCommand {
constexpr qint32 Save = 101;
constexpr qint32 Preview = 102;
constexpr qint32 PointerTool = 103;
constexpr qint32 LabelTool = 104;
constexpr qint32 AggregationTool = 105;
constexpr qint32 PictureTool = 106;
constexpr qint32 StaticSectionTool = 107;
constexpr qint32 LoopSectionTool = 108;
constexpr qint32 LoopRowTool = 109;
constexpr qint32 PageSetup = 110;
constexpr qint32 Close = 111;
constexpr qint32 Copy = 112;
constexpr qint32 Paste = 113;
constexpr qint32 Delete = 114;
constexpr qint32 StandardToolBar = 115;
constexpr qint32 ToolBox = 116;
constexpr qint32 DataFieldsPane = 117;
constexpr qint32 ObjectsBrowserPane = 118;
constexpr qint32 PropertiesPane = 119;
constexpr qint32 ValueOrExpression = 120;
constexpr qint32 ExpressionsAsToolTips = 121;
constexpr qint32 ShowSections = 122;

constexpr qint32 FilePopup = 1000;
constexpr qint32 EditPopup = 1001; // also the editor's context menu
constexpr qint32 ViewPopup = 1002;
constexpr qint32 InsertPopup = 1003;
}

// The command set as data: captions, menus, toolbars and which commands carry a check mark.
// Captions are language texts, read when asked for.
class DesignerCommands {
public:
    struct Command {
        qint32 id;
        qint16 captionTextId; // -1: no caption
        bool beginsGroup;     // a separator stands before it in its menu
        bool checkable;
    };
    struct Popup {
        qint32 id;
        qint16 captionTextId;
        QList<qint32> items;
    };
    struct ToolBar {
        QString name;
        Qt::ToolBarArea area;
        QList<qint32> items;
    };

    static const QList<Command>& commands();
    // The menu bar's popups, in their order.
    static const QList<Popup>& popups();
    static const QList<ToolBar>& toolBars();

    // Nullptr for a number that is no button.
    static const Command* command(qint32 id);
    // The language text of a button or popup; "" for an unknown number.
    static QString caption(qint32 id);

    static const QString& standardToolBarName();
    static const QString& toolBoxName();
};
