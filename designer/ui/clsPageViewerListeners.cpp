#include "clsPageViewer.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "INonContainer.h"
#include "IProperty.h"
#include "LabelBox.h"
#include "LogCategories.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "SectionFrame.h"
#include "clsEventControlPosition.h"
#include "clsEventObjectBrowser.h"
#include "clsEventPage.h"
#include "clsEventProperty.h"
#include "clsEventTemplate.h"
#include "clsEventTree.h"
#include "clsEventVisualObject.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsGrid.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "frmLog.h"
#include "frmPageViewer.h"

using namespace ControlValues;

void clsPageViewer::requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent)
{
    float width = 0.0f;
    float height = 0.0f;
    calculateTextDimensions(voEvent->getFontSize(), width, height, voEvent->getText(), voEvent->getRoundValues());
    voEvent->setY(height);
    voEvent->setX(width);
    calculateTextDimensions(voEvent->getFontSize(), width, height, QStringLiteral("X"), false);
    voEvent->setCharacterHeight(height);
    voEvent->setCharacterWidth(width);
}

void clsPageViewer::makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>& voEvent)
{
    const auto control = voEvent->getControl();
    PlacedWidget* parent = control ? m_visualObjects.item(control->getContainerId()) : nullptr;
    if (!parent) {
        voEvent->setRequestWasSatisfied(false);
        return;
    }
    voEvent->setY((parent->getTop() - m_pageTop) + voEvent->getY());
    voEvent->setX((parent->getLeft() - m_pageLeft) + voEvent->getX());
    voEvent->setRequestWasSatisfied(true);
}

void clsPageViewer::controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>& voEvent)
{
    float characterWidth = 0.0f;
    float characterHeight = 0.0f;
    calculateTextDimensions(voEvent->getFontSize(), characterWidth, characterHeight, QStringLiteral("X"), false);
    m_grid->setTempSpacing(characterWidth, 0.0f);
    float left = voEvent->getPosLeft();
    float top = voEvent->getPosTop();
    float height = voEvent->getHeight();
    float width = voEvent->getWidth();
    m_grid->setUseTempSpacingOnSnapToGrid(true);
    m_grid->snapControlToGrid(left, top, height, width);
    m_grid->setUseTempSpacingOnSnapToGrid(false);
    voEvent->setPosLeft(left);
    voEvent->setPosTop(top);
    voEvent->setHeight(height);
    voEvent->setWidth(width);
}

void clsPageViewer::nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent)
{
    PlacedWidget* visual = requiredVisualObject(voEvent->getSourceId());
    visual->setVisible(false);
    m_visualObjects.remove(voEvent->getSourceId());
}

void clsPageViewer::selectionDelete(const std::shared_ptr<clsEventObjectBrowser>& voEvent)
{
    voEvent->setCancelEvent(!deleteControl(voEvent->getSourceId()));
}

void clsPageViewer::resizePage(const std::shared_ptr<clsEventPage>& voEvent)
{
    const auto page = required(moTemplatePage, QStringLiteral("clsPageViewer.resizePage()"));
    voEvent->setAcceptNewValue(page->setDocumentType(voEvent->getDocumentType()));
    float x = 0.0f;
    float y = 0.0f;
    float height = voEvent->getNewHeight();
    float width = voEvent->getNewWidth();
    const QString rootId = page->getControls()->getRootNodeKey();
    const bool moved = moveObject(IGeneralControl::FamilySection, rootId, x, y, height, width, false);
    voEvent->setAcceptNewValue(voEvent->getAcceptNewValue() && moved);
    if (moved) {
        // As after any move: the properties pane shows the selection again, so that an editor
        // still open on the old size cannot write it back. The selection stays where it was.
        const PlacedWidget* selected = window().getSelectedVisualObject();
        auto moveEvent = std::make_shared<clsEventVisualObject>();
        moveEvent->init(selected ? selected->getTag() : rootId, QString());
        raiseObjectWasMoved(moveEvent);
    }
}

void clsPageViewer::valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent)
{
    try {
        const auto property = std::dynamic_pointer_cast<IProperty>(voEvent->getSource());
        if (!property) {
            voEvent->setAcceptNewValue(false);
            return;
        }
        PlacedWidget* visual = m_visualObjects.item(voEvent->getObjectId());
        if (!visual) {
            // Nothing on the canvas to follow the value: every branch below would refuse.
            voEvent->setAcceptNewValue(false);
            return;
        }
        const QString id = property->getId();
        if (id == QLatin1String("posTop") || id == QLatin1String("posLeft") || id == QLatin1String("height") ||
            id == QLatin1String("width")) {
            voEvent->setAcceptNewValue(applyPositioningPropertyChange(voEvent, property, voEvent->getObjectId(),
                                                                      voEvent->getNewValue().toSingle()));
        } else if (id == QLatin1String("value")) {
            if (auto* picture = qobject_cast<PictureBox*>(visual)) {
                voEvent->setAcceptNewValue(picture->loadPicture(voEvent->getNewValue().toString()));
            } else if (auto* label = qobject_cast<LabelBox*>(visual)) {
                label->setCaption(voEvent->getNewValue().toString());
            } else {
                voEvent->setAcceptNewValue(false);
            }
        } else if (id == QLatin1String("fontColor")) {
            if (qobject_cast<SectionFrame*>(visual))
                return;
            voEvent->setAcceptNewValue(
                required(moTemplatePage, QStringLiteral("clsPageViewer"))
                    ->fontColorBeforeChange(visual->getTag(), voEvent->getNewValue().toLong()));
        } else if (id == QLatin1String("fontSize")) {
            if (qobject_cast<SectionFrame*>(visual))
                return;
            const bool accepted = required(moTemplatePage, QStringLiteral("clsPageViewer"))
                                      ->fontSizeBeforeChange(visual->getTag(), voEvent->getNewValue().toLong());
            voEvent->setAcceptNewValue(accepted);
            if (accepted)
                window().setSelectedVisualObject(visual, false);
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.valueBeforeChange");
        // A value that could not be converted or carried out is not stored: the canvas and
        // the rows would not follow it.
        voEvent->setAcceptNewValue(false);
    }
}

bool clsPageViewer::applyPositioningPropertyChange(const std::shared_ptr<clsEventProperty>& voEvent,
                                                   const std::shared_ptr<IProperty>& voProperty, const QString& vsId,
                                                   float vsngNewValue)
{
    static const QString block =
        QStringLiteral("clsPageViewer.IlistenerControlPositioning.positioningPropertyBeforeChange()");
    frmLog& log = frmLog::instance();
    log.startEntryBlock(block);
    bool result = false;
    bool reparented = false;
    try {
        const auto control = controlOf(vsId);
        PlacedWidget* visual = m_visualObjects.item(vsId);
        if (control && visual) {
            const QString parentBefore = control->getContainerId();
            float x = left(control);
            float y = top(control);
            float height = ControlValues::height(control);
            float width = ControlValues::width(control);
            const QString id = voProperty->getId();
            if (id == QLatin1String("posLeft"))
                x = vsngNewValue;
            else if (id == QLatin1String("posTop"))
                y = vsngNewValue;
            else if (id == QLatin1String("height"))
                height = vsngNewValue;
            else
                width = vsngNewValue;
            float offsetLeft = 0.0f;
            float offsetTop = 0.0f;
            canvasOffsetOf(control, offsetLeft, offsetTop);
            x += offsetLeft;
            y += offsetTop;
            if (moveObject(control->getControlFamilyType(), vsId, x, y, height, width, false)) {
                voEvent->setNewValue(voProperty->getValue());
                visual->moveTo(x, y, width, height);
                // The pane may show a control the canvas has not selected: with the preview
                // in front, a choice in the browser does not reach the canvas. The handle
                // and the outlines go to the control edited, as they do for a choice.
                window().setSelectedVisualObject(visual, false);
                result = true;
                reparented = control->getContainerId() != parentBefore;
            }
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.applyPositioningPropertyChange");
        result = false;
    }
    log.endEntryBlock(block);
    if (reparented) {
        // A typed top or left took the control into another section: reported as a dragged
        // move is, so the objects browser shows it under that section.
        try {
            auto moved = std::make_shared<clsEventVisualObject>();
            moved->init(vsId, QString());
            raiseObjectWasMoved(moved);
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsPageViewer.applyPositioningPropertyChange");
            // The move stands; the browser catches up at the next selection.
        }
    }
    return result;
}

void clsPageViewer::editExpressionValue(const std::shared_ptr<clsEventProperty>& voEvent)
{
    const auto page = required(moTemplatePage, QStringLiteral("clsPageViewer.editExpressionValue()"));
    const auto control = controlOf(voEvent->getObjectId());
    const auto property = std::dynamic_pointer_cast<IProperty>(voEvent->getSource());
    page->editExpression(control, property, true, QString());
    displayExpressionAsValue(control, property);
}

void clsPageViewer::displayExpressionAsValuePub(const QString& vsControlId)
{
    try {
        displayExpressionAsValue(controlOf(vsControlId), nullptr);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.displayExpressionAsValuePub");
        // A control without a visual object simply shows nothing new.
    }
}

void clsPageViewer::displayExpressionAsValue(const std::shared_ptr<IGeneralControl>& voControl,
                                             const std::shared_ptr<IProperty>& voProperty)
{
    try {
        if (voProperty && voProperty->getId().toLower() != QLatin1String("value"))
            return;
        const auto box = voControl ? leaf(voControl) : nullptr;
        if (!box || (box->getType() != INonContainer::TypeDataTextBox &&
                     box->getType() != INonContainer::TypeAggregationDataTextBox))
            return;
        const auto property = voProperty ? voProperty : box->getValue();
        if (const auto expression = moTemplatePage->getExpressions()->item(property->getExpressionId()))
            box->setVisualCaption(expression->getValue());
        if (auto* label = qobject_cast<LabelBox*>(m_visualObjects.item(voControl->getId()))) {
            label->setCaption(box->getVisualObjectCaption(m_showValue));
            label->setToolTipText(box->getVisualObjectToolTip(m_expressionsAsToolTip));
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.displayExpressionAsValue");
        // Display only: the expression itself is bound already.
    }
}
