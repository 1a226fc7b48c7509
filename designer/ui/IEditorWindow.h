#pragma once

#include <QString>

class IListenerVisualObject;
class IMDIDocument;
class IPageViewerController;
class QWidget;

// The template editor window as the main window uses it. Its window is the MDI child the
// main window hosts; the main window finds the editor again as its current document.
class IEditorWindow {
public:
    virtual ~IEditorWindow() = default;

    virtual QWidget* getWindow() = 0;
    virtual IMDIDocument* getDocument() = 0;
    virtual IPageViewerController* getController() = 0;
    // One listener, not owned; a second call replaces the first.
    virtual void addListenerVisualObject(IListenerVisualObject* voListener) = 0;
    // Selects without telling the listener and scrolls the selection into view.
    virtual void selectVisualObject(const QString& vsControlId) = 0;
};
