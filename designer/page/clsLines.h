#pragma once

#include "IListenerLine.h"
#include "NoBehaviourObject.h"
#include "clsCollectionObjects.h"

#include <QString>

#include <memory>

class IGeneralControl;
class clsLine;

// The text rows of one template page, in the order they were added. Searches scan from the
// newest row back to the first, so where rows overlap the newer one wins. A row leaves the
// list as soon as its last control leaves it. Every row added or removed, and every control
// detached here, is recorded in the row store of the undo journal. Always held by a
// shared_ptr: its rows refer back to it.
class clsLines : public NoBehaviourObject, public IListenerLine, public std::enable_shared_from_this<clsLines> {
public:
    clsLines();
    ~clsLines() override;

    qint16 getCount() const { return static_cast<qint16>(moLines->getCount()); }
    // The row with the greatest top below vsngBottom; nullptr when none.
    std::shared_ptr<clsLine> findLastLine(float vsngBottom) const;
    std::shared_ptr<clsLine> findLineWhichOwnsControl(const std::shared_ptr<IGeneralControl>& voControl) const;
    // The row with top <= position < top + height; nullptr when none. Never raises.
    std::shared_ptr<clsLine> findLineWhichControlsPosition(float vsngValue) const;
    // Takes the control off a row at another top, then answers the row holding the position,
    // made (height 0, without the control) when there is none; vbReturnNewLine says which.
    std::shared_ptr<clsLine> addLineIfNecessaryForPosition(float vsngPosTop, bool& vbReturnNewLine,
                                                           const std::shared_ptr<IGeneralControl>& voControl);
    std::shared_ptr<clsLine> item(qint32 vlPosition) const;
    std::shared_ptr<clsLine> item(const QString& vsKey) const;
    void removeControlFromLine(const std::shared_ptr<IGeneralControl>& voControl);
    // The rows keyed by id; the undo journal adds and removes rows in it directly.
    std::shared_ptr<clsCollectionObjects> getLinesCollection() const { return moLines; }

    void lineEmpty(const std::shared_ptr<clsEventLine>& voEvent) override;
    void controlHasADifferentFontSize(const std::shared_ptr<clsEventLine>&) override {}

    static constexpr qint32 ClassNumber = 6;

private:
    void removeLine(const std::shared_ptr<clsLine>& voLine);

    std::shared_ptr<clsCollectionObjects> moLines;
};
