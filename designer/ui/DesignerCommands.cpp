#include "DesignerCommands.h"

#include "clsMultiLanguageSupport.h"

using namespace DesignerCommand;

const QList<DesignerCommands::Command>& DesignerCommands::commands()
{
    static const QList<Command> table{
        {Save, 43, false, false},
        {Preview, 29, true, false},
        {PointerTool, -1, false, true},
        {LabelTool, 40, false, true},
        {AggregationTool, 35, false, true},
        {PictureTool, 118, false, true},
        {StaticSectionTool, 48, false, true},
        {LoopSectionTool, 49, false, true},
        {LoopRowTool, 50, false, true},
        {PageSetup, 34, false, false},
        {Close, 41, true, false},
        {Copy, 115, false, false},
        {Paste, 116, false, false},
        {Delete, 117, false, false},
        {StandardToolBar, 33, false, true},
        {ToolBox, 32, false, true},
        {DataFieldsPane, 31, false, true},
        {ObjectsBrowserPane, 36, true, true},
        {PropertiesPane, 47, false, true},
        {ValueOrExpression, 119, false, true},
        {ExpressionsAsToolTips, 120, false, true},
        {ShowSections, 46, true, true},
    };
    return table;
}

const QList<DesignerCommands::Popup>& DesignerCommands::popups()
{
    static const QList<Popup> table{
        {FilePopup, 42, {Save, Preview, PageSetup, Close}},
        {EditPopup, 114, {Copy, Paste, Delete}},
        {ViewPopup,
         52,
         {StandardToolBar, ToolBox, ObjectsBrowserPane, PropertiesPane, DataFieldsPane, ShowSections,
          ValueOrExpression, ExpressionsAsToolTips}},
        {InsertPopup,
         44,
         {LabelTool, AggregationTool, PictureTool, StaticSectionTool, LoopSectionTool, LoopRowTool}},
    };
    return table;
}

const QList<DesignerCommands::ToolBar>& DesignerCommands::toolBars()
{
    static const QList<ToolBar> table{
        {standardToolBarName(), Qt::TopToolBarArea, {Save, Preview, PageSetup}},
        {toolBoxName(),
         Qt::LeftToolBarArea,
         {PointerTool, LabelTool, AggregationTool, PictureTool, StaticSectionTool, LoopSectionTool, LoopRowTool}},
    };
    return table;
}

const DesignerCommands::Command* DesignerCommands::command(qint32 id)
{
    for (const Command& entry : commands()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

QString DesignerCommands::caption(qint32 id)
{
    if (const Command* entry = command(id))
        return entry->captionTextId < 0 ? QString() : clsMultiLanguageSupport::text(entry->captionTextId);
    for (const Popup& popup : popups()) {
        if (popup.id == id)
            return clsMultiLanguageSupport::text(popup.captionTextId);
    }
    return {};
}

const QString& DesignerCommands::standardToolBarName()
{
    static const QString name = QStringLiteral("Standard");
    return name;
}

const QString& DesignerCommands::toolBoxName()
{
    static const QString name = QStringLiteral("ToolBox");
    return name;
}
