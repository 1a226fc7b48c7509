#include "clsPageViewer.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "IContainer.h"
#include "INonContainer.h"
#include "LabelBox.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "SectionFrame.h"
#include "TraceText.h"
#include "TreeChildren.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsGrid.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "frmLog.h"
#include "frmPageViewer.h"

#include <cmath>
#include <functional>

using namespace ControlValues;

namespace {

constexpr qint16 TextCannotCreateHere = 63;
constexpr qint16 TextDesignerName = 28;

// Outline colours (VB colour values) of the section types: static, loop, loop row.
// Closes a trace block however the creation ends.
class TraceBlock {
public:
    TraceBlock(frmLog& voLog, const QString& vsBlock) : m_log(voLog), m_block(vsBlock) { m_log.startEntryBlock(m_block); }
    ~TraceBlock() { m_log.endEntryBlock(m_block); }
    TraceBlock(const TraceBlock&) = delete;
    TraceBlock& operator=(const TraceBlock&) = delete;

private:
    frmLog& m_log;
    const QString& m_block;
};

qint32 borderColorOf(const std::shared_ptr<IGeneralControl>& section)
{
    switch (ControlValues::section(section)->getType()) {
    case 1:
        return 0xFF0000;
    case 2:
        return 0x0000FF;
    default:
        return 0;
    }
}

void setBorderColor(PlacedWidget* visual, const std::shared_ptr<IGeneralControl>& section)
{
    auto* frame = qobject_cast<SectionFrame*>(visual);
    if (!frame)
        throw RaisedError::vb(VbError::ObjectDoesNotSupport, QStringLiteral("clsPageViewer"));
    frame->setBorderColor(borderColorOf(section));
}

QString rawValue(const std::shared_ptr<IGeneralControl>& control)
{
    return leaf(control)->getValue()->getValue().toString();
}

// The object drawn where the user clicked goes before the box, not after its OK.
void showCannotCreate(PlacedWidget* voRefused)
{
    voRefused->hide();
    Notifier::current().messageBox(clsMultiLanguageSupport::text(TextCannotCreateHere), Notifier::Buttons::Ok,
                                   Notifier::Icon::Critical, clsMultiLanguageSupport::text(TextDesignerName));
}

float roundedUp(float value)
{
    const float whole = std::floor(value);
    return whole == value ? value : whole + 1.0f;
}

} // namespace

bool clsPageViewer::isOnPage(float vsngLeft, float vsngTop) const
{
    return m_pageTop <= vsngTop && vsngTop <= m_pageTop + m_pageHeight && m_pageLeft <= vsngLeft &&
           vsngLeft <= m_pageLeft + m_pageWidth;
}

void clsPageViewer::setLeafDisplay(PlacedWidget* voVisualObject, const std::shared_ptr<IGeneralControl>& voControl)
{
    const float points = clsUtilities::instance()->getRealFontSize(voControl->getFontSize()->getValue().toLong());
    const qint32 color = voControl->getFontColor()->getValue().toLong();
    if (auto* label = qobject_cast<LabelBox*>(voVisualObject)) {
        label->setFontSize(points);
        label->setForeColor(color);
    } else if (auto* picture = qobject_cast<PictureBox*>(voVisualObject)) {
        picture->setFontSize(points);
        picture->setForeColor(color);
    }
}

bool clsPageViewer::placementOnPage(const PlacedWidget* voVisualObject, bool vbConvertUnits, float& vsngLeft,
                                    float& vsngTop, float& vsngHeight, float& vsngWidth) const
{
    vsngTop = voVisualObject->getTop();
    vsngLeft = voVisualObject->getLeft();
    vsngHeight = voVisualObject->getHeight();
    vsngWidth = voVisualObject->getWidth();
    if (vbConvertUnits) {
        vsngTop = convert(vsngTop, clsUtilities::UnitTwips, m_unit, false, false);
        vsngLeft = convert(vsngLeft, clsUtilities::UnitTwips, m_unit, true, false);
        vsngHeight = convert(vsngHeight, clsUtilities::UnitTwips, m_unit, false, false);
        vsngWidth = convert(vsngWidth, clsUtilities::UnitTwips, m_unit, true, false);
    }
    frmLog& log = frmLog::instance();
    log.addEntry(QStringLiteral("Before Processing but After Possible Unit Conversion"));
    log.addEntry(QStringLiteral("PageLeft=") + traceNumber(m_pageLeft) + QStringLiteral(" PageTop=") +
                 traceNumber(m_pageTop) + QStringLiteral(" Values are relative to picbContainer!"));
    log.addEntry(QStringLiteral("Visual Control::Left=") + traceNumber(vsngLeft) + QStringLiteral(" Top=") +
                 traceNumber(vsngTop) + QStringLiteral(" Height=") + traceNumber(vsngHeight) +
                 QStringLiteral(" Width=") + traceNumber(vsngWidth));
    if (!isOnPage(vsngLeft, vsngTop) || !moTemplatePage)
        return false;
    vsngLeft -= m_pageLeft;
    vsngTop -= m_pageTop;
    m_grid->snapControlToGrid(vsngLeft, vsngTop, vsngHeight, vsngWidth);
    return true;
}

void clsPageViewer::showCreatedObject(PlacedWidget* voVisualObject, const std::shared_ptr<IGeneralControl>& voControl)
{
    float offsetLeft = 0.0f;
    float offsetTop = 0.0f;
    canvasOffsetOf(voControl, offsetLeft, offsetTop);
    voVisualObject->setHeight(ControlValues::height(voControl));
    voVisualObject->setWidth(ControlValues::width(voControl));
    voVisualObject->setTop(offsetTop + ControlValues::top(voControl));
    voVisualObject->setLeft(offsetLeft + ControlValues::left(voControl));
    voVisualObject->setTag(voControl->getId());
}

void clsPageViewer::traceCreatedObject(const PlacedWidget* voVisualObject,
                                       const std::shared_ptr<IGeneralControl>& voControl) const
{
    frmLog& log = frmLog::instance();
    log.addEntry(QStringLiteral("After Processing"));
    log.addEntry(QStringLiteral("Object Id=") + voControl->getId() + QStringLiteral(" Parent Id=") +
                 voControl->getContainerId());
    log.addEntry(QStringLiteral("Visual Object:Left=") + traceNumber(voVisualObject->getLeft()) +
                 QStringLiteral(" Top=") + traceNumber(voVisualObject->getTop()) + QStringLiteral(" Height=") +
                 traceNumber(voVisualObject->getHeight()) + QStringLiteral(" Width=") +
                 traceNumber(voVisualObject->getWidth()));
}

bool clsPageViewer::CreateContainer(SectionFrame* voVisualObject, qint32 vlType, bool vbConvertUnits,
                                    const QString& vsContainerToReplace)
{
    static const QString block = QStringLiteral("clsPageViewer.createContainer()");
    frmLog& log = frmLog::instance();
    const TraceBlock trace(log, block);
    if (!voVisualObject)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, block);
    float left = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    std::shared_ptr<IGeneralControl> control;
    if (placementOnPage(voVisualObject, vbConvertUnits, left, top, height, width))
        control = moTemplatePage->CreateContainer(left, top, vlType, vsContainerToReplace);
    if (!control) {
        log.addEntry(QStringLiteral("Object Id=No Object Created by template! Outside its parent!"));
        showCannotCreate(voVisualObject);
        return false;
    }

    showCreatedObject(voVisualObject, control);
    voVisualObject->setBorderColor(borderColorOf(control));
    m_visualObjects.add(control->getId(), voVisualObject);
    traceCreatedObject(voVisualObject, control);
    return true;
}

bool clsPageViewer::createNonContainer(PlacedWidget* voVisualObject, qint32 vlType, const QString& vsDataFieldId,
                                       bool vbConvertUnits)
{
    static const QString block = QStringLiteral("clsPageViewer.createNonContainer()");
    frmLog& log = frmLog::instance();
    const TraceBlock trace(log, block);
    if (!voVisualObject)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, block);
    float left = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    std::shared_ptr<IGeneralControl> control;
    if (placementOnPage(voVisualObject, vbConvertUnits, left, top, height, width)) {
        bool raiseEvent = true;
        control = moTemplatePage->createNonContainer(left, top, height, width, vlType, vsDataFieldId, raiseEvent);
    }
    if (!control) {
        log.addEntry(QStringLiteral("Object Id=No Object Created by template! Outside its parent!"));
        showCannotCreate(voVisualObject);
        return false;
    }

    showCreatedObject(voVisualObject, control);
    if (auto* picture = qobject_cast<PictureBox*>(voVisualObject); picture && vlType == INonContainer::TypePicture) {
        picture->loadPicture(rawValue(control));
    } else if (auto* label = qobject_cast<LabelBox*>(voVisualObject)) {
        label->setCaption(rawValue(control));
        setLeafDisplay(label, control);
    }
    m_visualObjects.add(control->getId(), voVisualObject);
    traceCreatedObject(voVisualObject, control);
    return true;
}

template <class Visit>
void clsPageViewer::walkControls(Visit&& visit)
{
    if (!moTemplatePage)
        return;
    const std::shared_ptr<clsTree> tree = moTemplatePage->getControls();
    const auto root = inTree(*tree, tree->getRootNodeKey());
    if (!root)
        return;
    visit(root, m_pageLeft, m_pageTop);
    std::function<void(const std::shared_ptr<IGeneralControl>&)> children = [&](const auto& parent) {
        const auto list = childrenOf(*tree, parent->getId());
        if (list.empty())
            return;
        PlacedWidget* parentVisual = requiredVisualObject(parent->getId());
        const float offsetLeft = parentVisual->getLeft();
        const float offsetTop = parentVisual->getTop();
        for (const auto& child : list)
            visit(child, offsetLeft, offsetTop);
        for (const auto& child : list)
            if (isSection(child))
                children(child);
    };
    children(root);
}

void clsPageViewer::loadTemplate(bool vbJustRefresh, bool vbCreateOnlyNew)
{
    walkControls([&](const std::shared_ptr<IGeneralControl>& control, float offsetLeft, float offsetTop) {
        handleLoadedControl(control, vbJustRefresh, vbCreateOnlyNew, offsetLeft, offsetTop);
    });
}

void clsPageViewer::handleLoadedControl(const std::shared_ptr<IGeneralControl>& voControl, bool vbJustRefresh,
                                        bool vbCreateOnlyNew, float vsngOffsetLeft, float vsngOffsetTop)
{
    const QString id = voControl->getId();
    if (vbCreateOnlyNew)
        vbJustRefresh = m_visualObjects.item(id) != nullptr;

    PlacedWidget* visual = nullptr;
    if (vbJustRefresh) {
        visual = requiredVisualObject(id);
        if (vbCreateOnlyNew && !isSection(voControl))
            setLeafDisplay(visual, voControl);
    } else if (isSection(voControl)) {
        SectionFrame* frame = window().justCreateContainer();
        frame->setBorderColor(borderColorOf(voControl));
        visual = frame;
    } else {
        const auto box = leaf(voControl);
        visual = window().justCreateNonContainer(box->getType());
        if (box->getType() == INonContainer::TypePicture) {
            if (auto* picture = qobject_cast<PictureBox*>(visual))
                picture->loadPicture(rawValue(voControl));
        } else if (auto* label = qobject_cast<LabelBox*>(visual)) {
            label->setCaption(rawValue(voControl));
            if (box->getType() != INonContainer::TypeLabel) {
                const QString expressionId = box->getValue()->getExpressionId();
                if (const auto expression = moTemplatePage->getExpressions()->item(expressionId)) {
                    box->setVisualCaption(expression->getValue());
                    label->setCaption(box->getVisualObjectCaption(m_showValue));
                    label->setToolTipText(box->getVisualObjectToolTip(m_expressionsAsToolTip));
                }
            }
            setLeafDisplay(label, voControl);
        }
        visual->setEnabled(true);
    }
    if (!vbJustRefresh) {
        m_visualObjects.add(id, visual);
        visual->setVisible(boolean(voControl->getVisible()));
        visual->setTag(id);
    }
    visual->moveTo(vsngOffsetLeft + left(voControl), vsngOffsetTop + top(voControl), width(voControl),
                   height(voControl));
    visual->bringToFront();
}

void clsPageViewer::refreshVisualObjects()
{
    walkControls([&](const std::shared_ptr<IGeneralControl>& control, float offsetLeft, float offsetTop) {
        placeVisualObject(control, offsetLeft, offsetTop, refreshVisualObject(control));
    });
}

PlacedWidget* clsPageViewer::refreshVisualObject(const std::shared_ptr<IGeneralControl>& voControl)
{
    PlacedWidget* visual = requiredVisualObject(voControl->getId());
    if (isSection(voControl)) {
        setBorderColor(visual, voControl);
    } else {
        const auto box = leaf(voControl);
        if (box->getType() == INonContainer::TypePicture) {
            if (auto* picture = qobject_cast<PictureBox*>(visual))
                picture->loadPicture(rawValue(voControl));
        } else if (auto* label = qobject_cast<LabelBox*>(visual)) {
            label->setCaption(box->getVisualObjectCaption(m_showValue));
            label->setToolTipText(box->getVisualObjectToolTip(m_expressionsAsToolTip));
        }
        setLeafDisplay(visual, voControl);
        visual->setEnabled(true);
    }
    visual->setVisible(boolean(voControl->getVisible()));
    return visual;
}

void clsPageViewer::placeVisualObject(const std::shared_ptr<IGeneralControl>& voControl, float vsngOffsetLeft,
                                      float vsngOffsetTop, PlacedWidget* voVisualObject)
{
    PlacedWidget* visual = voVisualObject ? voVisualObject : requiredVisualObject(voControl->getId());
    visual->moveTo(left(voControl) + vsngOffsetLeft, top(voControl) + vsngOffsetTop, width(voControl),
                   height(voControl));
    visual->bringToFront();
}

void clsPageViewer::calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight,
                                            const QString& vsText, bool vbRoundUp)
{
    PictureBox* canvas = window().getCanvas();
    const float remembered = std::round(canvas->getFontSize());
    canvas->setFontSize(clsUtilities::instance()->getRealFontSize(veFontSize));
    vsngHeight = canvas->textHeight(vsText);
    if (vbRoundUp)
        vsngHeight = roundedUp(vsngHeight);
    vsngWidth = canvas->textWidth(vsText);
    if (vbRoundUp)
        vsngWidth = roundedUp(vsngWidth);
    canvas->setFontSize(remembered);
}

PlacedWidget* clsPageViewer::getVisualObjectParentForId(const QString& vsId) const
{
    try {
        const auto control = controlOf(vsId);
        return control ? m_visualObjects.item(control->getContainerId()) : nullptr;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.getVisualObjectParentForId");
        return nullptr;
    }
}
