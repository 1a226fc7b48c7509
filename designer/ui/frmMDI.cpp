#include "frmMDI.h"

#include "CommandBars.h"
#include "CommandIcons.h"
#include "DesignerCommands.h"
#include "ErrorHandling.h"
#include "ExpressionEditor.h"
#include "GCommonDialog.h"
#include "IDataFieldsForm.h"
#include "IEditorWindow.h"
#include "IMDIDocument.h"
#include "IObjectsBrowserForm.h"
#include "IPageViewerController.h"
#include "IPropertiesForm.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "UnhandledError.h"
#include "clsDesignJob.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace DesignerCommand;

namespace {
RaisedError objectNotSet(const char* member)
{
    return RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("frmMDI.") + QLatin1String(member));
}
}

frmMDI::frmMDI(DesignerForms voForms) : m_forms(std::move(voForms)), m_mdiArea(new QMdiArea(this))
{
    moCDlg = std::make_shared<GCommonDialog>();
    setObjectName(QStringLiteral("frmMDI"));
    setCentralWidget(m_mdiArea);
    // Toolbars and panes are shown and hidden through their commands only, so that the
    // check marks always tell the truth.
    setContextMenuPolicy(Qt::NoContextMenu);
}

frmMDI::~frmMDI()
{
    // The panes go with the base window, after this part of it: they must not call back.
    for (QDockWidget* pane : {m_dataFieldsPane, m_objectsBrowserPane, m_propertiesPane}) {
        if (pane)
            disconnect(pane, nullptr, this, nullptr);
    }
}

void frmMDI::load()
{
    setWindowTitle(clsMultiLanguageSupport::text(28));
    unsetCursor();
    setWindowState(Qt::WindowMaximized);
    setEnabled(true);
    createCommandBars();
    createPanes();
    refreshCommandChecks();
}

void frmMDI::show()
{
    showMaximized();
}

void frmMDI::unload()
{
    close();
}

IObjectsBrowserForm* frmMDI::getFormObjectsBrowserTree() const
{
    return m_objectsBrowserWindow ? mfrmObjectsBrowserTree : nullptr;
}

IPropertiesForm* frmMDI::getFormPropertiesPage() const
{
    return m_propertiesWindow ? mfrmPropertiesPage : nullptr;
}

IDataFieldsForm* frmMDI::getFormDataFieldsTree() const
{
    return m_dataFieldsWindow ? m_dataFieldsTree : nullptr;
}

void frmMDI::setFormDataFieldsTree(IDataFieldsForm* voValue)
{
    m_dataFieldsTree = voValue;
    m_dataFieldsWindow = voValue ? voValue->getWindow() : nullptr;
}

void frmMDI::setFormObjectsBrowserTree(IObjectsBrowserForm* voValue)
{
    if (IObjectsBrowserForm* previous = getFormObjectsBrowserTree())
        previous->setEventHandlers({}, {});
    mfrmObjectsBrowserTree = voValue;
    m_objectsBrowserWindow = voValue ? voValue->getWindow() : nullptr;
    if (voValue) {
        voValue->setEventHandlers(
            [this](const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) {
                mfrmObjectsBrowserTree_selectionChanged(vsObjectId, voProperties);
            },
            [this](const QString& vsObjectId) { mfrmObjectsBrowserTree_requestToCreateContainerReplacement(vsObjectId); });
    }
}

void frmMDI::setFormPropertiesPage(IPropertiesForm* voValue)
{
    if (IPropertiesForm* previous = getFormPropertiesPage())
        previous->setNameChangedHandler({});
    mfrmPropertiesPage = voValue;
    m_propertiesWindow = voValue ? voValue->getWindow() : nullptr;
    if (voValue)
        voValue->setNameChangedHandler([this](const QString& vsName) { mfrmPropertiesPage_nameChanged(vsName); });
}

QDockWidget* frmMDI::getPane(qint32 id) const
{
    switch (id) {
    case DataFieldsPane:
        return m_dataFieldsPane;
    case ObjectsBrowserPane:
        return m_objectsBrowserPane;
    case PropertiesPane:
        return m_propertiesPane;
    default:
        return nullptr;
    }
}

IMDIDocument* frmMDI::getActiveDocument() const
{
    QMdiSubWindow* child = m_mdiArea->currentSubWindow();
    return child ? dynamic_cast<IMDIDocument*>(child->widget()) : nullptr;
}

IEditorWindow* frmMDI::activeEditor() const
{
    QMdiSubWindow* child = m_mdiArea->currentSubWindow();
    return child ? dynamic_cast<IEditorWindow*>(child->widget()) : nullptr;
}

void frmMDI::installAsDesignerMainWindow(DesignerForms voForms)
{
    // Pages show their expression dialog through the windows.
    ExpressionEditor::install();
    IDesignerMainWindow::setFactory([voForms] {
        // The job may let go of its window while the window runs its own close.
        return std::shared_ptr<IDesignerMainWindow>(new frmMDI(voForms), [](IDesignerMainWindow* window) {
            static_cast<frmMDI*>(window)->deleteLater();
        });
    });
}

void frmMDI::loadTemplate(const QString& vsFileName, bool vbNew)
{
    IPropertiesForm* properties = getFormPropertiesPage();
    IObjectsBrowserForm* browser = getFormObjectsBrowserTree();
    IDataFieldsForm* dataFields = getFormDataFieldsTree();
    if (!m_owner || !properties || !browser || !dataFields)
        throw objectNotSet("loadTemplate");
    const std::shared_ptr<clsTemplatePage> page = m_owner->getDummyPage();
    if (!page)
        throw objectNotSet("loadTemplate");
    IEditorWindow* editor = m_forms.editor();
    m_mdiArea->addSubWindow(editor->getWindow())->setWindowState(Qt::WindowMaximized);
    IPageViewerController* controller = editor->getController();
    properties->addListenerProperty(controller->getPropertyListener());
    editor->addListenerVisualObject(this);
    controller->addListenerVisualObject(this);
    controller->setTemplatePage(page);
    dataFields->loadDataFields(page->getDataFields());
    browser->setObjectsTree(page->getControls());
    browser->addListenerObjectBrowser(controller->getObjectBrowserListener());
    // A move can reorder a section's controls without telling the browser of any move: a
    // position typed in the properties pane that keeps the control in its section.
    connect(page.get(), &clsTemplatePage::controlsChanged, this, &frmMDI::browserFollowsTreeOrder,
            Qt::UniqueConnection);
    controller->loadTemplate(false, false);
    editor->getDocument()->initDoc(this, m_commandBars, vsFileName, vbNew);
}

void frmMDI::browserFollowsTreeOrder()
{
    try {
        if (IObjectsBrowserForm* browser = getFormObjectsBrowserTree())
            browser->followTreeOrder();
    } catch (...) {
        // Reached from inside the page's change, which stands; the next selection or
        // refresh puts the entries right.
        ErrorHandling::cleared(lcDesigner(), "frmMDI.browserFollowsTreeOrder");
    }
}

void frmMDI::objectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent)
{
    IObjectsBrowserForm* browser = getFormObjectsBrowserTree();
    if (!browser || !voEvent)
        throw objectNotSet("objectWasMoved");
    browser->selectObject(voEvent->getSourceId(), true);
}

void frmMDI::addObjectToBrowser(const QString& vsControlId)
{
    IObjectsBrowserForm* browser = getFormObjectsBrowserTree();
    if (!browser)
        throw objectNotSet("addObjectToBrowser");
    browser->addObject(vsControlId);
}

void frmMDI::refreshBrowser()
{
    IObjectsBrowserForm* browser = getFormObjectsBrowserTree();
    if (!browser)
        throw objectNotSet("refreshBrowser");
    browser->refreshBrowser();
}

void frmMDI::mfrmObjectsBrowserTree_requestToCreateContainerReplacement(const QString& vsObjectId)
{
    try {
        if (IEditorWindow* editor = activeEditor())
            editor->getController()->createContainerReplacement(vsObjectId);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmMDI.mfrmObjectsBrowserTree_requestToCreateContainerReplacement");
    }
}

void frmMDI::mfrmObjectsBrowserTree_selectionChanged(const QString& vsObjectId,
                                                     const std::shared_ptr<clsObjectList>& voProperties)
{
    IPropertiesForm* properties = getFormPropertiesPage();
    if (!properties)
        throw objectNotSet("selectionChanged");
    properties->showTheseProperties(vsObjectId, voProperties);
    try {
        // A preview window is no editor: there is nothing to select in it.
        if (IEditorWindow* editor = activeEditor())
            editor->selectVisualObject(vsObjectId);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmMDI.mfrmObjectsBrowserTree_selectionChanged");
    }
}

void frmMDI::mfrmPropertiesPage_nameChanged(const QString& vsName)
{
    IObjectsBrowserForm* browser = getFormObjectsBrowserTree();
    if (!browser)
        throw objectNotSet("nameChanged");
    browser->nameChangedForCurrentNode(vsName);
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    // Every other window goes. The trace log is no window: it belongs to the job, whose end
    // below unloads it. Windows owned elsewhere are closed, not destroyed: their owners let
    // go of them.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        delete child;
    for (const QPointer<QWidget>& form : {m_dataFieldsWindow, m_objectsBrowserWindow, m_propertiesWindow})
        delete form.data();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && !window->parentWidget())
            window->close();
    }
    moCDlg.reset();
    setFormDataFieldsTree(nullptr);
    setFormObjectsBrowserTree(nullptr);
    setFormPropertiesPage(nullptr);
    if (m_owner)
        m_owner->setOptions(0);
    // Once design has returned this is the job's last reference: the job ends here.
    m_owner.reset();
    m_closing = false;
}

void frmMDI::createPanes()
{
    setFormDataFieldsTree(m_forms.dataFields());
    m_dataFieldsPane = createPane(DataFieldsPane, m_dataFieldsWindow);
    addDockWidget(Qt::RightDockWidgetArea, m_dataFieldsPane);

    setFormObjectsBrowserTree(m_forms.objectsBrowser());
    m_objectsBrowserPane = createPane(ObjectsBrowserPane, m_objectsBrowserWindow);
    splitDockWidget(m_dataFieldsPane, m_objectsBrowserPane, Qt::Vertical);

    setFormPropertiesPage(m_forms.properties());
    m_propertiesPane = createPane(PropertiesPane, m_propertiesWindow);
    splitDockWidget(m_objectsBrowserPane, m_propertiesPane, Qt::Vertical);

    resizeDocks({m_dataFieldsPane}, {250}, Qt::Horizontal);
    resizeDocks({m_dataFieldsPane, m_objectsBrowserPane, m_propertiesPane}, {20, 20, 60}, Qt::Vertical);
}

QDockWidget* frmMDI::createPane(qint32 id, QWidget* form)
{
    // The pane takes the caption the form gave itself.
    auto* pane = new QDockWidget(form->windowTitle(), this);
    pane->setObjectName(QStringLiteral("pane%1").arg(id));
    pane->setWidget(form);
    pane->setMinimumSize(100, 100);
    pane->setMaximumSize(1500, 1500);
    // A pane closed with its own close box takes its command's check mark with it.
    connect(pane, &QDockWidget::visibilityChanged, this, &frmMDI::refreshCommandChecks);
    return pane;
}

void frmMDI::createCommandBars()
{
    m_commandBars = new CommandBars(this);
    connect(m_commandBars, &CommandBars::executed, this, &frmMDI::commandExecuted);
    const auto place = [](CommandBarControl* control) {
        const DesignerCommands::Command* entry = DesignerCommands::command(control->getId());
        control->setCheckable(entry && entry->checkable);
        control->setIcon(CommandIcons::icon(control->getId()));
    };
    for (const DesignerCommands::Popup& popup : DesignerCommands::popups()) {
        m_commandBars->addPopup(popup.id, DesignerCommands::caption(popup.id));
        for (qint32 id : popup.items)
            place(m_commandBars->addButton(popup.id, id, DesignerCommands::caption(id),
                                           DesignerCommands::command(id)->beginsGroup));
    }
    for (const DesignerCommands::ToolBar& bar : DesignerCommands::toolBars()) {
        QToolBar* toolBar = m_commandBars->addToolBar(bar.name, bar.area);
        toolBar->setIconSize(QSize(32, 32));
        for (qint32 id : bar.items)
            place(m_commandBars->addButton(toolBar, id, DesignerCommands::caption(id)));
    }
}

void frmMDI::commandExecuted(CommandBarControl* voControl)
{
    try {
        if (IMDIDocument* document = getActiveDocument(); document && document->commandHandler(voControl))
            return;
        switch (voControl->getId()) {
        case Close:
            closeDesigner();
            return;
        case StandardToolBar:
            toggleStandardToolBar();
            break;
        case ToolBox:
            toggleToolBox();
            break;
        case DataFieldsPane:
            toggleDataFieldsPane();
            break;
        case ObjectsBrowserPane:
            toggleObjectsBrowserPane();
            break;
        case PropertiesPane:
            togglePropertiesPane();
            break;
        default:
            break;
        }
        refreshCommandChecks();
    } catch (...) {
        UnhandledError::show();
    }
}

void frmMDI::closeDesigner()
{
    close();
}

void frmMDI::toggleStandardToolBar()
{
    QToolBar* bar = m_commandBars->toolBar(DesignerCommands::standardToolBarName());
    bar->setVisible(!bar->isVisibleTo(this));
}

void frmMDI::toggleToolBox()
{
    QToolBar* bar = m_commandBars->toolBar(DesignerCommands::toolBoxName());
    bar->setVisible(!bar->isVisibleTo(this));
}

void frmMDI::toggleDataFieldsPane()
{
    togglePane(DataFieldsPane);
}

void frmMDI::toggleObjectsBrowserPane()
{
    togglePane(ObjectsBrowserPane);
}

void frmMDI::togglePropertiesPane()
{
    togglePane(PropertiesPane);
}

void frmMDI::togglePane(qint32 id)
{
    QDockWidget* pane = getPane(id);
    const bool closed = !pane->isVisibleTo(this);
    pane->setVisible(closed);
    m_commandBars->findControl(id)->setChecked(closed);
}

void frmMDI::refreshCommandChecks()
{
    if (!m_commandBars)
        return;
    m_commandBars->findControl(StandardToolBar)
        ->setChecked(m_commandBars->toolBar(DesignerCommands::standardToolBarName())->isVisibleTo(this));
    m_commandBars->findControl(ToolBox)->setChecked(
        m_commandBars->toolBar(DesignerCommands::toolBoxName())->isVisibleTo(this));
    for (qint32 id : {DataFieldsPane, ObjectsBrowserPane, PropertiesPane}) {
        if (QDockWidget* pane = getPane(id))
            m_commandBars->findControl(id)->setChecked(pane->isVisibleTo(this));
    }
}
