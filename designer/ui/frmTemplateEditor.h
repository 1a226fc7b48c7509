#pragma once

#include "IEditorWindow.h"
#include "IPageViewerController.h"
#include "frmPageViewer.h"

#include <functional>
#include <memory>

class IPageSetupDialog;

// The template editor as the main window opens it: the editor window with its commands.
// Save, preview, the tools, page setup, copy, paste, delete and the three view toggles
// are the editor's; every other command is left to the main window. After every command
// the toolbox shows the current tool.
class frmTemplateEditor : public frmPageViewer, public IEditorWindow {
    Q_OBJECT

public:
    using PageSetupFactory = std::function<std::unique_ptr<IPageSetupDialog>()>;

    explicit frmTemplateEditor(PageSetupFactory voPageSetup);
    ~frmTemplateEditor() override;

    bool commandHandler(ICommandBarControl* voTool) override;

    QWidget* getWindow() override { return this; }
    IMDIDocument* getDocument() override { return this; }
    IPageViewerController* getController() override;
    void addListenerVisualObject(IListenerVisualObject* voListener) override
    {
        frmPageViewer::addListenerVisualObject(voListener);
    }
    void selectVisualObject(const QString& vsControlId) override { frmPageViewer::selectVisualObject(vsControlId); }

    // Has the design job save the template to the host's path; the caption stays the
    // file name. False when the save could not be started; the job tells the user itself.
    bool saveDocument(const QString& vsFileName);
    // Errors are dropped: the job and the preview tell the user themselves.
    void previewDocument();
    // Modal; the page viewer applies what the user accepts.
    void showPageSetup();
    void copySelectedControl();
    // Only the Delete key (46) deletes: through the objects browser, which asks the user.
    void deleteSelectedControl(qint32 viKeyCode, qint32 viShift);
    // True shows values, false expressions.
    void changeShowValueOrExpression(bool vbValue);
    void changeShowExpressionsAsToolTip(bool vbValue);

private:
    class Controller;

    // The main window this editor was given; nullptr before initDoc.
    class frmMDI* mainWindow() const;

    PageSetupFactory m_pageSetup;
    std::unique_ptr<Controller> m_controller;
};
