#pragma once

#include <QString>

#include <memory>

class IListenerObjectBrowser;
class IListenerProperty;
class IListenerVisualObject;
class clsTemplatePage;

// The editor's page-viewer controller as the main window wires it.
class IPageViewerController {
public:
    virtual ~IPageViewerController() = default;

    // One listener, not owned; a second call replaces the first.
    virtual void addListenerVisualObject(IListenerVisualObject* voListener) = 0;
    virtual void setTemplatePage(const std::shared_ptr<clsTemplatePage>& voPage) = 0;
    // Both flags false: a full load of the page into visual objects.
    virtual void loadTemplate(bool vbJustRefresh, bool vbCreateOnlyNew) = 0;
    virtual void createContainerReplacement(const QString& vsObjectId) = 0;
    // The controller as the properties pane's and the objects browser's listener.
    virtual IListenerProperty* getPropertyListener() = 0;
    virtual IListenerObjectBrowser* getObjectBrowserListener() = 0;
};
