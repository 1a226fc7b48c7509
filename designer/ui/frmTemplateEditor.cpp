#include "frmTemplateEditor.h"

#include "DesignerCommands.h"
#include "ErrorHandling.h"
#include "ICommandBarControl.h"
#include "IObjectsBrowserForm.h"
#include "IPageSetupDialog.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PlacedWidget.h"
#include "RaisedError.h"
#include "clsDesignJob.h"
#include "clsPageViewer.h"
#include "clsPrintPreview.h"
#include "clsTemplatePage.h"
#include "frmMDI.h"

using namespace DesignerCommand;

// The page viewer as the main window wires it.
class frmTemplateEditor::Controller : public IPageViewerController {
public:
    explicit Controller(clsPageViewer& viewer) : m_viewer(viewer) {}

    void addListenerVisualObject(IListenerVisualObject* voListener) override
    {
        m_viewer.addListenerVisualObject(voListener);
    }
    void setTemplatePage(const std::shared_ptr<clsTemplatePage>& voPage) override { m_viewer.setTemplatePage(voPage); }
    void loadTemplate(bool vbJustRefresh, bool vbCreateOnlyNew) override
    {
        m_viewer.loadTemplate(vbJustRefresh, vbCreateOnlyNew);
    }
    void createContainerReplacement(const QString& vsObjectId) override
    {
        m_viewer.createContainerReplacement(vsObjectId);
    }
    IListenerProperty* getPropertyListener() override { return &m_viewer; }
    IListenerObjectBrowser* getObjectBrowserListener() override { return &m_viewer; }

private:
    clsPageViewer& m_viewer;
};

frmTemplateEditor::frmTemplateEditor(PageSetupFactory voPageSetup)
    : m_pageSetup(std::move(voPageSetup)), m_controller(std::make_unique<Controller>(*frmPageViewer::getPageViewer()))
{
}

frmTemplateEditor::~frmTemplateEditor() = default;

IPageViewerController* frmTemplateEditor::getController()
{
    return m_controller.get();
}

frmMDI* frmTemplateEditor::mainWindow() const
{
    return dynamic_cast<frmMDI*>(getMdiFormMain());
}

bool frmTemplateEditor::commandHandler(ICommandBarControl* voTool)
{
    bool handled = true;
    switch (voTool->getId()) {
    case Save:
        saveDocument(windowTitle());
        break;
    case Preview:
        previewDocument();
        break;
    case PointerTool:
        selectPointerTool();
        break;
    case LabelTool:
        selectTool(2);
        break;
    case AggregationTool:
        selectTool(7);
        break;
    case PictureTool:
        selectTool(8);
        break;
    case StaticSectionTool:
        selectTool(6);
        break;
    case LoopSectionTool:
        selectTool(4);
        break;
    case LoopRowTool:
        selectTool(5);
        break;
    case PageSetup:
        showPageSetup();
        break;
    case Copy:
        copySelectedControl();
        break;
    case Paste:
        try {
            frmPageViewer::getPageViewer()->pasteControls(getPopupPointX(), getPopupPointY());
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.commandHandler");
        }
        break;
    case Delete:
        deleteSelectedControl(46, 0);
        break;
    case ValueOrExpression:
        // Checked: expressions are shown.
        voTool->setChecked(!voTool->getChecked());
        changeShowValueOrExpression(!voTool->getChecked());
        break;
    case ExpressionsAsToolTips:
        voTool->setChecked(!voTool->getChecked());
        changeShowExpressionsAsToolTip(voTool->getChecked());
        break;
    case ShowSections:
        voTool->setChecked(!voTool->getChecked());
        setShowSections(voTool->getChecked());
        break;
    default:
        handled = false;
        break;
    }
    refreshToolButtons();
    return handled;
}

bool frmTemplateEditor::saveDocument(const QString& vsFileName)
{
    Notifier& notifier = Notifier::current();
    notifier.setBusy(true);
    try {
        frmMDI* main = mainWindow();
        const std::shared_ptr<clsDesignJob> job = main ? main->getOwnerObject() : nullptr;
        if (!job)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("frmPageViewer.saveDocument"));
        job->endDesignJob(QString());
        setWindowTitle(vsFileName);
        notifier.setBusy(false);
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.saveDocument");
        notifier.setBusy(false);
        return false;
    }
}

void frmTemplateEditor::previewDocument()
{
    try {
        frmMDI* main = mainWindow();
        const std::shared_ptr<clsDesignJob> job = main ? main->getOwnerObject() : nullptr;
        if (!job)
            return;
        clsPrintPreview preview;
        preview.init(job, frmPageViewer::getPageViewer()->getTemplatePage());
        preview.printPreview();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.previewDocument");
    }
}

void frmTemplateEditor::showPageSetup()
{
    clsPageViewer* viewer = frmPageViewer::getPageViewer();
    const std::shared_ptr<clsTemplatePage> page = viewer->getTemplatePage();
    if (!page)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("frmPageViewer.showPageSetup"));
    const std::unique_ptr<IPageSetupDialog> dialog = m_pageSetup();
    dialog->setUnit(page->getUnit());
    dialog->setPageSize(viewer->getPageHeight(), viewer->getPageWidth());
    dialog->setDocumentType(page->getDocumentType());
    dialog->addListenerPage(viewer);
    dialog->showModal();
}

void frmTemplateEditor::copySelectedControl()
{
    try {
        if (PlacedWidget* selected = getSelectedVisualObject())
            frmPageViewer::getPageViewer()->copyControl(selected->getTag());
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.copySelectedControl");
    }
}

void frmTemplateEditor::deleteSelectedControl(qint32 viKeyCode, qint32)
{
    if (viKeyCode != 46)
        return;
    try {
        if (!getSelectedVisualObject())
            return;
        frmMDI* main = mainWindow();
        if (IObjectsBrowserForm* browser = main ? main->getFormObjectsBrowserTree() : nullptr)
            browser->deleteObject();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.deleteSelectedControl");
    }
}

void frmTemplateEditor::changeShowValueOrExpression(bool vbValue)
{
    try {
        frmPageViewer::getPageViewer()->setShowValueOrExpression(vbValue, true);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.changeShowValueOrExpression");
    }
}

void frmTemplateEditor::changeShowExpressionsAsToolTip(bool vbValue)
{
    try {
        frmPageViewer::getPageViewer()->setShowExpressionsAsToolTip(vbValue, true);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmTemplateEditor.changeShowExpressionsAsToolTip");
    }
}
