#include "UndoJournal.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "clsCollectionObjects.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsOldValuesLine.h"
#include "clsPositioningValues.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"

namespace {
const QString source = QStringLiteral("Designer.clsUtilities");

// The object of a record as the kind its operation needs; a record of another kind cannot
// be undone.
template <class T>
std::shared_ptr<T> required(const std::shared_ptr<IObject>& object)
{
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        throw RaisedError::vb(object ? VbError::TypeMismatch : VbError::ObjectVariableNotSet, source);
    return typed;
}

void undo(const clsUndo& record, clsLines& lines)
{
    switch (record.getOperation()) {
    case undoLineValues: {
        auto saved = required<clsOldValuesLine>(record.getObject());
        if (auto line = lines.item(saved->msKey)) {
            line->setFontSize(saved->mlFontSize);
            line->setLineHeight(saved->msngLineHeight);
            line->setLinePosTop(saved->msngLinePosTop);
        }
        break;
    }
    case undoLineAdded: {
        auto line = required<clsLine>(record.getObject());
        auto from = required<clsCollectionObjects>(record.getReceivingObject());
        // The page's own rows go out through their list, which keeps its indexes.
        if (from == lines.getLinesCollection())
            lines.dropLine(line);
        else
            from->remove(line->getId());
        break;
    }
    case undoLineRemoved: {
        auto line = required<clsLine>(record.getObject());
        auto into = required<clsCollectionObjects>(record.getReceivingObject());
        if (into == lines.getLinesCollection())
            lines.restoreLine(line);
        else
            into->add(line, line->getId(), false, false);
        break;
    }
    case undoControlAddedToLine:
        required<clsLine>(record.getReceivingObject())->removeControl(required<IGeneralControl>(record.getObject())->getId());
        break;
    case undoControlRemovedFromLine:
        required<clsLine>(record.getReceivingObject())->addControl(required<IGeneralControl>(record.getObject()));
        break;
    case undoFontSize:
        required<IGeneralControl>(record.getObject())->getFontSize()->setValue(Variant(record.getValueLong()), true);
        break;
    case undoFontColor:
        required<IGeneralControl>(record.getObject())->getFontColor()->setValue(Variant(record.getValueLong()), true);
        break;
    }
}
}

std::shared_ptr<clsPositioningValues> UndoJournal::backupControlData(const std::shared_ptr<IGeneralControl>& voControl,
                                                                     const std::shared_ptr<clsCollectionObjects>& voOldValues)
{
    if (!voControl || !voOldValues)
        return nullptr;
    auto snapshot = std::make_shared<clsPositioningValues>();
    snapshot->mHeight = voControl->getHeight()->getValue().toSingle();
    snapshot->mWidth = voControl->getWidth()->getValue().toSingle();
    snapshot->mPosTop = voControl->getPosTop()->getValue().toSingle();
    snapshot->mPosLeft = voControl->getPosLeft()->getValue().toSingle();
    snapshot->mKey = voControl->getId();
    voOldValues->add(snapshot, snapshot->mKey, false, false);
    return snapshot;
}

std::shared_ptr<clsOldValuesLine> UndoJournal::backupLineData(const std::shared_ptr<IObject>& voObject,
                                                              const std::shared_ptr<clsObjectList>& voOldValues,
                                                              enumUndoOperation veUndoOperationToPerform,
                                                              const std::shared_ptr<IObject>& voReceivingObject)
{
    if (!voObject || !voOldValues)
        return nullptr;
    try {
        auto record = std::make_shared<clsUndo>();
        std::shared_ptr<clsOldValuesLine> saved;
        switch (veUndoOperationToPerform) {
        case undoLineValues: {
            auto line = required<clsLine>(voObject);
            saved = std::make_shared<clsOldValuesLine>();
            saved->mlFontSize = line->getFontSize();
            saved->msngLineHeight = line->getLineHeight();
            saved->msngLinePosTop = line->getLinePosTop();
            saved->msKey = line->getId();
            record->init(undoLineValues, saved, nullptr, 0);
            break;
        }
        case undoFontSize:
            record->init(undoFontSize, voObject, nullptr,
                         required<IGeneralControl>(voObject)->getFontSize()->getValue().toLong());
            break;
        case undoFontColor:
            record->init(undoFontColor, voObject, nullptr,
                         required<IGeneralControl>(voObject)->getFontColor()->getValue().toLong());
            break;
        default: record->init(veUndoOperationToPerform, voObject, voReceivingObject, 0); break;
        }
        // The store counts with 16 bits.
        if (voOldValues->getCount() >= INT16_MAX)
            return nullptr;
        voOldValues->add(record);
        return saved;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "UndoJournal.backupLineData");
        return nullptr;
    }
}

void UndoJournal::restoreOldLineData(const std::shared_ptr<clsLines>& voLines,
                                     const std::shared_ptr<clsObjectList>& voOldValues)
{
    if (!voLines || !voOldValues)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    const qint32 n = voOldValues->getCount();
    for (qint32 i = n - 1; i >= 0; --i)
        undo(*required<clsUndo>(voOldValues->item(i)), *voLines);
}

void UndoJournal::restoreOldPositioningValues(const std::shared_ptr<clsTree>& voTree,
                                              const std::shared_ptr<clsCollectionObjects>& voOldValues)
{
    if (!voTree || !voOldValues)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    for (qint32 i = voOldValues->getCount(); i >= 1; --i) {
        auto snapshot = required<clsPositioningValues>(voOldValues->item(i));
        auto node = voTree->item(snapshot->mKey);
        if (!node)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
        auto control = required<IGeneralControl>(node->getData());
        control->getPosTop()->setValue(Variant(snapshot->mPosTop), true);
        control->getPosLeft()->setValue(Variant(snapshot->mPosLeft), true);
        control->getHeight()->setValue(Variant(snapshot->mHeight), true);
        control->getWidth()->setValue(Variant(snapshot->mWidth), true);
    }
}

std::shared_ptr<clsCollectionObjects> UndoJournal::positioningStore()
{
    return clsUtilities::instance()->getOldValues();
}

std::shared_ptr<clsObjectList> UndoJournal::rowStore()
{
    return clsUtilities::instance()->getOldValuesLines();
}

void UndoJournal::emptyStores()
{
    positioningStore()->removeAll();
    rowStore()->removeAll();
}
