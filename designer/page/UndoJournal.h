#pragma once

#include "clsUndo.h"

#include <memory>

class IGeneralControl;
class clsCollectionObjects;
class clsLines;
class clsObjectList;
class clsOldValuesLine;
class clsPositioningValues;
class clsTree;

// Taking and replaying the backups of the two process-wide undo stores that clsUtilities
// holds: control rectangles in the positioning store (one snapshot per control, the first
// kept) and row records in the row store (replayed last record first). Nothing here
// empties a store except emptyStores.
class UndoJournal {
public:
    // The new snapshot, also when the store already held one of the control and kept that;
    // nullptr when an argument is missing. Reading a property without a value raises, and
    // nothing is stored then.
    static std::shared_ptr<clsPositioningValues> backupControlData(const std::shared_ptr<IGeneralControl>& voControl,
                                                                   const std::shared_ptr<clsCollectionObjects>& voOldValues);
    // Appends one record; the row snapshot for operation 0, else nullptr. Never raises:
    // on any failure nothing is appended.
    static std::shared_ptr<clsOldValuesLine> backupLineData(const std::shared_ptr<IObject>& voObject,
                                                            const std::shared_ptr<clsObjectList>& voOldValues,
                                                            enumUndoOperation veUndoOperationToPerform,
                                                            const std::shared_ptr<IObject>& voReceivingObject);
    // Undoes the records from the last to the first; a record that cannot be undone ends
    // the replay with its error.
    static void restoreOldLineData(const std::shared_ptr<clsLines>& voLines,
                                   const std::shared_ptr<clsObjectList>& voOldValues);
    // Puts every snapshot back, the last taken first; a control no longer in the tree raises 91.
    static void restoreOldPositioningValues(const std::shared_ptr<clsTree>& voTree,
                                            const std::shared_ptr<clsCollectionObjects>& voOldValues);

    // Both stores of the process-wide utilities object.
    static std::shared_ptr<clsCollectionObjects> positioningStore();
    static std::shared_ptr<clsObjectList> rowStore();
    static void emptyStores();
};
