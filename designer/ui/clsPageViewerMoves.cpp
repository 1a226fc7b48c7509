#include "clsPageViewer.h"

#include "ErrorHandling.h"
#include "LogCategories.h"
#include "frmPageViewer.h"

#include "ControlValues.h"
#include "IListenerVisualObject.h"
#include "Notifier.h"
#include "PlacedWidget.h"
#include "RaisedError.h"
#include "TraceText.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsEventVisualObject.h"
#include "clsGrid.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "frmLog.h"

using namespace ControlValues;

namespace {

constexpr qint16 TextInvalidPosition = 69;
constexpr qint16 TextDesignerName = 28;

void rollBack(const clsTemplatePage& page)
{
    UndoJournal::restoreOldPositioningValues(page.getControls(), UndoJournal::positioningStore());
    UndoJournal::restoreOldLineData(page.getLines(), UndoJournal::rowStore());
}

} // namespace

bool clsPageViewer::moveObject(qint32 vlFamily, const QString& vsId, float& vsngX, float& vsngY, float& vsngHeight,
                               float& vsngWidth, bool vbRelative)
{
    const QString block = QStringLiteral("clsPageViewer.moveObject() ->ObjectId=") + vsId;
    frmLog& log = frmLog::instance();
    log.startEntryBlock(block);
    UndoJournal::emptyStores();
    bool result = false;
    try {
        const auto control = requiredControl(vsId);
        PlacedWidget* parentVisual = m_visualObjects.item(control->getContainerId());
        if (!vbRelative) {
            vsngX -= parentVisual ? parentVisual->getLeft() : m_pageLeft;
            vsngY -= parentVisual ? parentVisual->getTop() : m_pageTop;
        }
        // Relative to the parent: the grid is laid from the parent's origin.
        m_grid->snapControlToGrid(vsngX, vsngY, vsngHeight, vsngWidth);

        bool raiseEvent = true;
        if (vlFamily == IGeneralControl::FamilyLeaf) {
            if (!vbRelative && parentVisual) {
                vsngX = vsngX + parentVisual->getLeft() - m_pageLeft;
                vsngY = vsngY + parentVisual->getTop() - m_pageTop;
            }
            UndoJournal::positioningStore()->removeAll();
            result = moTemplatePage->moveNonContainer2(control, vsngX, vsngY, vsngHeight, vsngWidth, vbRelative, true,
                                                       raiseEvent);
            if (!result)
                rollBack(*moTemplatePage);
            // The move may have put the control into another section.
            if (parentVisual && parentVisual->getTag().compare(control->getContainerId(), Qt::CaseInsensitive) != 0)
                parentVisual = m_visualObjects.item(control->getContainerId());
        } else {
            result = moTemplatePage->moveContainer(control, vsngX, vsngY, vsngHeight, vsngWidth, raiseEvent);
        }

        if (result) {
            if (vlFamily == IGeneralControl::FamilyLeaf) {
                PlacedWidget* visual = requiredVisualObject(vsId);
                setLeafDisplay(visual, control);
            }
            if (!parentVisual) {
                vsngX += m_pageLeft;
                vsngY += m_pageTop;
                setPageSize(height(control), width(control));
            } else {
                vsngX += parentVisual->getLeft();
                vsngY += parentVisual->getTop();
            }
            refreshVisualObject(control);
            log.addEntry(QStringLiteral("Object Was Moved!!"));
        } else {
            Notifier::current().messageBox(clsMultiLanguageSupport::text(TextInvalidPosition), Notifier::Buttons::Ok,
                                           Notifier::Icon::Critical,
                                           clsMultiLanguageSupport::text(TextDesignerName));
        }
        UndoJournal::emptyStores();

        const QString after = QStringLiteral("After Processing:clsPageViewer.moveObject() ->ObjectId=") + vsId;
        log.startEntryBlock(after);
        log.addEntry(QStringLiteral("From control Left=") + traceNumber(left(control)) + QStringLiteral(" Top=") +
                     traceNumber(top(control)) + QStringLiteral(" Height=") + traceNumber(height(control)) +
                     QStringLiteral(" vsngWidth=") + traceNumber(width(control)));
        log.addEntry(QStringLiteral("Absolute Values vsngX=") + traceNumber(vsngX) + QStringLiteral(" vsngY=") +
                     traceNumber(vsngY) + QStringLiteral(" vsngHeight=") + traceNumber(vsngHeight) +
                     QStringLiteral(" vsngWidth=") + traceNumber(vsngWidth));
        log.endEntryBlock(after);
    } catch (...) {
        const RaisedError caught = RaisedError::current();
        if (moTemplatePage) {
            try {
                rollBack(*moTemplatePage);
            } catch (...) {
                // The trace below still tells of the first error.
            }
        }
        UndoJournal::emptyStores();
        log.addEntry(QStringLiteral("Error.Number=") + traceNumber(caught.number) + QStringLiteral(" Err.Source=") +
                     caught.source);
        result = false;
    }
    log.endEntryBlock(block);
    return result;
}

bool clsPageViewer::visualObjectResized(PlacedWidget* voVisualObject, float& vsngLeft, float& vsngTop,
                                        float& vsngWidth, float& vsngHeight, bool vbRaiseEvent)
{
    try {
        if (!voVisualObject)
            return false;
        const auto control = requiredControl(voVisualObject->getTag());
        if (!moveObject(control->getControlFamilyType(), control->getId(), vsngLeft, vsngTop, vsngHeight, vsngWidth,
                        false))
            return false;
        voVisualObject->moveTo(vsngLeft, vsngTop, vsngWidth, vsngHeight);
        voVisualObject->bringToFront();
        if (vbRaiseEvent) {
            auto event = std::make_shared<clsEventVisualObject>();
            event->init(voVisualObject->getTag(), QString());
            raiseObjectWasMoved(event);
        }
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPageViewer.visualObjectResized");
        return false;
    }
}

void clsPageViewer::raiseObjectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent)
{
    if (m_visualObjectListener)
        m_visualObjectListener->objectWasMoved(voEvent);
}
