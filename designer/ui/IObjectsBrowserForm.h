#pragma once

#include <QString>

#include <functional>
#include <memory>

class IListenerObjectBrowser;
class QWidget;
class clsObjectList;
class clsTree;

// The objects-browser pane's form as the main window and the editor use it.
class IObjectsBrowserForm {
public:
    using SelectionChanged = std::function<void(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties)>;
    using ReplacementRequested = std::function<void(const QString& vsObjectId)>;

    virtual ~IObjectsBrowserForm() = default;

    // The form's window, hosted in its pane; its caption is the pane's title.
    virtual QWidget* getWindow() = 0;
    virtual void setObjectsTree(const std::shared_ptr<clsTree>& voTree) = 0;
    // One listener, not owned; a second call replaces the first.
    virtual void addListenerObjectBrowser(IListenerObjectBrowser* voListener) = 0;
    virtual void selectObject(const QString& vsObjectId, bool vbReportAgain) = 0;
    virtual void nameChangedForCurrentNode(const QString& vsName) = 0;
    virtual void addObject(const QString& vsObjectId) = 0;
    virtual void refreshBrowser() = 0;
    // Puts the entries in the tree's current order, keeping the choice; reports nothing.
    virtual void followTreeOrder() = 0;
    // Asks the user, then has the listener delete the selected control.
    virtual void deleteObject() = 0;
    // The handlers of the form's two events, one each.
    virtual void setEventHandlers(SelectionChanged selectionChanged, ReplacementRequested requestToCreateContainerReplacement) = 0;
};
