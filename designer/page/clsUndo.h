#pragma once

#include "NoBehaviourObject.h"

#include <memory>

// What a record of the row store undoes; every record carries exactly one code.
enum enumUndoOperation : qint32 {
    undoLineValues = 0,
    undoLineAdded = 1,
    undoLineRemoved = 2,
    undoControlAddedToLine = 4,
    undoControlRemovedFromLine = 8,
    undoFontSize = 16,
    undoFontColor = 32,
};

// One record of the row store: the operation, the object changed or saved, the row or row
// collection that received or lost it, and the old value of a font change. The record
// keeps both objects alive.
class clsUndo : public NoBehaviourObject {
public:
    void init(enumUndoOperation veOperation, const std::shared_ptr<IObject>& voObject,
              const std::shared_ptr<IObject>& voReceivingObject, qint32 vlValue);
    enumUndoOperation getOperation() const { return meOperation; }
    std::shared_ptr<IObject> getObject() const { return moObject; }
    std::shared_ptr<IObject> getReceivingObject() const { return moReceivingObject; }
    qint32 getValueLong() const { return mlValue; }

private:
    enumUndoOperation meOperation = undoLineValues;
    std::shared_ptr<IObject> moObject;
    std::shared_ptr<IObject> moReceivingObject;
    qint32 mlValue = 0;
};
