#include "clsPageViewer.h"

#include "ControlValues.h"
#include "INonContainer.h"
#include "LabelBox.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "ScaleUnits.h"
#include "TraceText.h"
#include "TreeChildren.h"
#include "clsGrid.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "clsViewport.h"
#include "frmLog.h"
#include "frmPageViewer.h"

#include <cmath>
#include <functional>

using namespace ControlValues;

clsPageViewer::clsPageViewer() : m_grid(std::make_shared<clsGrid>())
{
    auto utilities = clsUtilities::instance();
    utilities->setCharacterHeight(240.0f);
    utilities->setCharacterWidth(120.0f);
}

clsPageViewer::~clsPageViewer()
{
    // The page and its tree hold this object as a plain listener: leave them clean.
    if (moTemplatePage) {
        moTemplatePage->addListenerTemplate(nullptr);
        moTemplatePage->getControls()->addListenerTree(nullptr);
    }
}

void clsPageViewer::init(frmPageViewer* vfrmPageViewer)
{
    m_window = vfrmPageViewer;
}

frmPageViewer* clsPageViewer::getFormPageViewer() const
{
    return m_window.data();
}

frmPageViewer& clsPageViewer::window() const
{
    if (!m_window)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsPageViewer"));
    return *m_window;
}

float clsPageViewer::convert(float vsngValue, qint32 vlFrom, qint32 vlTo, bool vbHorizontal, bool vbRound) const
{
    return clsUtilities::instance()->convertValue(vsngValue, vlFrom, vlTo, vbHorizontal, vbRound);
}

float clsPageViewer::gridStep(float vsngValue, qint32 vlFrom, qint32 vlTo, bool vbHorizontal)
{
    // The grid is laid on the canvas: its step converts in the canvas's own scale, whose
    // character row is 240 twips whatever height the font measures, so that one row of
    // 240 twips stays one row and a control can stand on every row.
    const double step = ScaleUnits::fromTwips(ScaleUnits::toTwips(vsngValue, vlFrom, vbHorizontal), vlTo, vbHorizontal);
    return static_cast<float>(vlTo == ScaleUnits::Characters ? std::ceil(step) : step);
}

void clsPageViewer::setMeasurementsUnit(qint32 vlUnit)
{
    frmPageViewer& form = window();
    form.setScaleMode(vlUnit);
    form.getViewportBox()->setScaleMode(form.getScaleMode());
    form.getCanvas()->setScaleMode(form.getScaleMode());

    clsViewport* viewport = form.getViewport();
    viewport->setHRealIncrement(convert(viewport->getHRealIncrement(), m_unit, vlUnit, true, true));
    viewport->setVRealIncrement(convert(viewport->getVRealIncrement(), m_unit, vlUnit, false, true));
    m_grid->setHorizontalSpacing(gridStep(m_grid->getHorizontalSpacing(), m_unit, vlUnit, true));
    m_grid->setVerticalSpacing(gridStep(m_grid->getVerticalSpacing(), m_unit, vlUnit, false));
    m_margin = convert(m_margin, m_unit, vlUnit, false, true);
    setPageSize(convert(m_pageHeight, m_unit, vlUnit, false, true), convert(m_pageWidth, m_unit, vlUnit, true, true));
    m_unit = vlUnit;
}

void clsPageViewer::setPageSize(float vsngHeight, float vsngWidth)
{
    m_pageHeight = vsngHeight;
    m_pageWidth = vsngWidth;
    m_pageLeft = m_margin;
    m_pageTop = m_margin;
    setContainerSize(vsngHeight + 2 * m_margin, vsngWidth + 2 * m_margin);
    window().showPage(m_margin, m_margin, vsngWidth, vsngHeight);

    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clspageViewer.setPageSize()"));
    log.addEntry(QStringLiteral("Unit=") + traceNumber(m_unit) + QStringLiteral(" PageTop=") + traceNumber(m_pageTop) +
                 QStringLiteral(" PageLeft=") + traceNumber(m_pageLeft));
    log.addEntry(QStringLiteral("PageWidth=") + traceNumber(m_pageWidth) + QStringLiteral(" PageHeight=") +
                 traceNumber(m_pageHeight));
    log.endEntryBlock(QStringLiteral("clspageViewer.setPageSize()"));
}

void clsPageViewer::setContainerSize(float vsngHeight, float vsngWidth)
{
    frmPageViewer& form = window();
    form.getCanvas()->setHeight(vsngHeight);
    form.getCanvas()->setWidth(vsngWidth);
    form.getViewport()->resizedContainer();
    drawGrid();
}

void clsPageViewer::setTemplatePage(const std::shared_ptr<clsTemplatePage>& voPage)
{
    moTemplatePage = required(voPage, QStringLiteral("clsPageViewer.setTemplatePage()"));
    setMeasurementsUnit(voPage->getUnit());
    setPageSize(voPage->getHeight(), voPage->getWidth());
    voPage->getControls()->addListenerTree(this);
    voPage->addListenerTemplate(this);
    connect(voPage.get(), &clsTemplatePage::controlsChanged, this, &clsPageViewer::refreshVisualObjects,
            Qt::UniqueConnection);
}

void clsPageViewer::setShowValueOrExpression(bool vbValue, bool vbRefresh)
{
    if (vbValue == m_showValue)
        return;
    m_showValue = vbValue;
    if (vbRefresh)
        refreshVisualObjectsForSettingChanges(0);
}

void clsPageViewer::setShowExpressionsAsToolTip(bool vbValue, bool vbRefresh)
{
    if (vbValue == m_expressionsAsToolTip)
        return;
    m_expressionsAsToolTip = vbValue;
    if (vbRefresh)
        refreshVisualObjectsForSettingChanges(1);
}

void clsPageViewer::refreshVisualObjectsForSettingChanges(qint32 viWhich)
{
    try {
        if (!moTemplatePage)
            return;
        const std::shared_ptr<clsTree> tree = moTemplatePage->getControls();
        // Pre-order over the whole tree.
        std::function<void(const QString&)> visit = [&](const QString& key) {
            for (const auto& control : childrenOf(*tree, key)) {
                const auto box = leaf(control);
                if (box && (box->getType() == INonContainer::TypeDataTextBox ||
                            box->getType() == INonContainer::TypeAggregationDataTextBox)) {
                    auto* label = qobject_cast<LabelBox*>(requiredVisualObject(control->getId()));
                    if (!label)
                        throw RaisedError::vb(VbError::ObjectDoesNotSupport, QStringLiteral("clsPageViewer"));
                    if (viWhich == 0)
                        label->setCaption(box->getVisualObjectCaption(m_showValue));
                    else if (viWhich == 1)
                        label->setToolTipText(box->getVisualObjectToolTip(m_expressionsAsToolTip));
                }
                visit(control->getId());
            }
        };
        visit(tree->getRootNodeKey());
        // The root itself is a section: nothing to refresh on it.
    } catch (...) {
        const RaisedError caught = RaisedError::current();
        throw RaisedError(caught.number, caught.source,
                          QStringLiteral("clsPageViewer.refreshVisualObjectsForSettingChanges()\r\n") +
                              caught.description);
    }
}

std::shared_ptr<IGeneralControl> clsPageViewer::controlOf(const QString& vsId) const
{
    if (!moTemplatePage)
        return nullptr;
    return inTree(*moTemplatePage->getControls(), vsId);
}

std::shared_ptr<IGeneralControl> clsPageViewer::requiredControl(const QString& vsId) const
{
    auto control = controlOf(vsId);
    if (!control)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsPageViewer"));
    return control;
}

PlacedWidget* clsPageViewer::requiredVisualObject(const QString& vsId) const
{
    PlacedWidget* visual = m_visualObjects.item(vsId);
    if (!visual)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsPageViewer"));
    return visual;
}

void clsPageViewer::canvasOffsetOf(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft,
                                   float& vsngTop) const
{
    if (PlacedWidget* parent = m_visualObjects.item(voControl->getContainerId())) {
        vsngLeft = parent->getLeft();
        vsngTop = parent->getTop();
    } else {
        vsngLeft = m_pageLeft;
        vsngTop = m_pageTop;
    }
}
