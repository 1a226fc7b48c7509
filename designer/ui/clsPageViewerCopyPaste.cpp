#include "clsPageViewer.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "IContainer.h"
#include "IEditorHost.h"
#include "LogCategories.h"
#include "PlacedWidget.h"
#include "clsCollectionObjects.h"
#include "clsGrid.h"
#include "clsTemplatePage.h"
#include "frmPageViewer.h"

using namespace ControlValues;

std::shared_ptr<clsCollectionObjects> clsPageViewer::getCopyPasteData()
{
    if (!m_copyBuffer)
        m_copyBuffer = std::make_shared<clsCollectionObjects>();
    return m_copyBuffer;
}

bool clsPageViewer::copyControl(const QString& vsId)
{
    try {
        const auto buffer = getCopyPasteData();
        buffer->removeAll();
        return required(moTemplatePage, QStringLiteral("clsPageViewer.copyControl()"))
            ->copyControlReferenceV3(vsId, buffer);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.copyControl");
        return false;
    }
}

void clsPageViewer::pasteControls(float vsngX, float vsngY)
{
    try {
        // The menu opens wherever the mouse is: the point goes onto the grid as a creation's
        // does, so no pasted control stands between two rows.
        float x = vsngX;
        float y = vsngY;
        float noHeight = 0.0f;
        float noWidth = 0.0f;
        m_grid->snapControlToGrid(x, y, noHeight, noWidth);
        required(moTemplatePage, QStringLiteral("clsPageViewer.pasteControls()"))
            ->pasteControls(getCopyPasteData(), x, y);
        loadTemplate(false, true);
        if (IEditorHost* host = dynamic_cast<IEditorHost*>(window().getMdiFormMain()))
            host->refreshBrowser();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.pasteControls");
        // The user sees no message; what was pasted is on the canvas.
    }
}

bool clsPageViewer::deleteControl(const QString& vsId)
{
    const bool deleted = required(moTemplatePage, QStringLiteral("clsPageViewer.deleteControl()"))->deleteControl(vsId);
    if (deleted)
        refreshVisualObjects();
    return deleted;
}

void clsPageViewer::createContainerReplacement(const QString& vsId)
{
    try {
        const auto control = controlOf(vsId);
        PlacedWidget* visual = m_visualObjects.item(vsId);
        if (!control || !visual)
            return;
        const auto container = section(control);
        if (!container)
            return;
        window().CreateContainer(visual->getTop(), visual->getLeft(), container->getType(), false, vsId);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.createContainerReplacement");
        // A refused creation has told the user already.
    }
}
