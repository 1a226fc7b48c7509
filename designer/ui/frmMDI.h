#pragma once

#include "DesignerForms.h"
#include "IDesignerMainWindow.h"
#include "IEditorHost.h"
#include "IListenerVisualObject.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CommandBarControl;
class CommandBars;
class GCommonDialog;
class IMDIDocument;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class clsDesignJob;
class clsObjectList;

// The designer's main window: the command bars, three docking panes (data fields 117,
// objects browser 118, properties 119) and the document windows in its MDI area, which is
// its central widget (the one template editor, and preview windows while they are open).
// It is the switchboard between the panes and the editor: commands go to the current
// document first, pane events go to the editor, the editor's selections go to the objects
// browser. Closing it unloads every other window but the trace log and lets go of the
// design job, which ends the job.
class frmMDI : public QMainWindow, public IDesignerMainWindow, public IListenerVisualObject, public IEditorHost {
    Q_OBJECT

public:
    explicit frmMDI(DesignerForms voForms);
    ~frmMDI() override;

    // No command opens a dialog through it; kept until the window closes.
    std::shared_ptr<GCommonDialog> moCDlg;

    // Selects the event's control in the objects browser, reporting it again, so that the
    // properties pane and the editor follow.
    void objectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent) override;
    // Nullptr before load and after closing.
    IObjectsBrowserForm* getFormObjectsBrowserTree() const;
    IPropertiesForm* getFormPropertiesPage() const;
    std::shared_ptr<clsDesignJob> getOwnerObject() const { return m_owner; }
    void setOwnerObject(const std::shared_ptr<clsDesignJob>& voValue) override { m_owner = voValue; }
    // Opens the editor on the owner's page and wires panes, editor and controller; raises
    // 91 without an owner or before load.
    void loadTemplate(const QString& vsFileName, bool vbNew) override;

    // Caption, command bars, panes and their check marks; the window stays hidden.
    void load() override;
    // Brings the window up maximised.
    void show() override;
    void unload() override;

    // Nullptr before load.
    CommandBars* getCommandBars() const { return m_commandBars; }
    QMdiArea* getMdiArea() const { return m_mdiArea; }
    // The pane with that id (117, 118, 119); nullptr for another id or before load.
    QDockWidget* getPane(qint32 id) const;
    // The current MDI child as a document; nullptr when there is none or it is no document.
    IMDIDocument* getActiveDocument() const;

    // The design job makes its main window from then on: one frmMDI with these forms.
    static void installAsDesignerMainWindow(DesignerForms voForms);

    // The editor's creations and pastes reach the objects browser; 91 without one.
    void addObjectToBrowser(const QString& vsControlId) override;
    void refreshBrowser() override;

    void mfrmObjectsBrowserTree_requestToCreateContainerReplacement(const QString& vsObjectId);
    void mfrmObjectsBrowserTree_selectionChanged(const QString& vsObjectId,
                                                 const std::shared_ptr<clsObjectList>& voProperties);
    void mfrmPropertiesPage_nameChanged(const QString& vsName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IDataFieldsForm* getFormDataFieldsTree() const;
    void setFormDataFieldsTree(IDataFieldsForm* voValue);
    void setFormObjectsBrowserTree(IObjectsBrowserForm* voValue);
    void setFormPropertiesPage(IPropertiesForm* voValue);
    void createPanes();
    QDockWidget* createPane(qint32 id, QWidget* form);

    void createCommandBars();
    void commandExecuted(CommandBarControl* voControl);
    void closeDesigner();
    void toggleStandardToolBar();
    void toggleToolBox();
    void toggleDataFieldsPane();
    void toggleObjectsBrowserPane();
    void togglePropertiesPane();
    void togglePane(qint32 id);
    void refreshCommandChecks();
    void browserFollowsTreeOrder();
    // The editor when it is the current document; nullptr otherwise (a preview, nothing).
    IEditorWindow* activeEditor() const;

    DesignerForms m_forms;
    CommandBars* m_commandBars = nullptr;
    QMdiArea* m_mdiArea;
    QDockWidget* m_dataFieldsPane = nullptr;
    QDockWidget* m_objectsBrowserPane = nullptr;
    QDockWidget* m_propertiesPane = nullptr;
    std::shared_ptr<clsDesignJob> m_owner;
    // A form is valid while its window lives.
    IDataFieldsForm* m_dataFieldsTree = nullptr;
    QPointer<QWidget> m_dataFieldsWindow;
    IObjectsBrowserForm* mfrmObjectsBrowserTree = nullptr;
    QPointer<QWidget> m_objectsBrowserWindow;
    IPropertiesForm* mfrmPropertiesPage = nullptr;
    QPointer<QWidget> m_propertiesWindow;
    bool m_closing = false;
};
