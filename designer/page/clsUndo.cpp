#include "clsUndo.h"

void clsUndo::init(enumUndoOperation veOperation, const std::shared_ptr<IObject>& voObject,
                   const std::shared_ptr<IObject>& voReceivingObject, qint32 vlValue)
{
    meOperation = veOperation;
    moObject = voObject;
    moReceivingObject = voReceivingObject;
    mlValue = vlValue;
}
