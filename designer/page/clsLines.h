#pragma once

#include "IListenerLine.h"
#include "KeyedStore.h"
#include "NoBehaviourObject.h"
#include "clsCollectionObjects.h"

#include <QHash>
#include <QString>

#include <utility>
#include <memory>
#include <vector>

class IGeneralControl;
class clsLine;
class frmLog;

// The text rows of one template page, in the order they were added. Where rows overlap the
// newer one wins. A row leaves the list as soon as its last control leaves it. Every row
// added or removed, and every control detached here, is recorded in the row store of the
// undo journal (but where addLineIfNecessaryForPosition is told otherwise). Always held by a
// shared_ptr: its rows refer back to it.
//
// Rows are found through two indexes, kept up to date by the rows themselves (they tell the
// list of every control and geometry change): the rows of each control id, and the rows
// ordered by top. A search costs no scan of the rows, so reading a template is linear in
// its controls.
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
    // Takes the control off any row other than the one holding the position and answers that
    // row, made (height 0, without the control) when there is none; vbReturnNewLine says which.
    // Without vbJournal the row made and the control taken off are not journalled: a template
    // being read, whose records the reader drops when it is done.
    std::shared_ptr<clsLine> addLineIfNecessaryForPosition(float vsngPosTop, bool& vbReturnNewLine,
                                                           const std::shared_ptr<IGeneralControl>& voControl,
                                                           bool vbJournal = true);
    // The same for a control just read, which no row holds yet: nothing to take it off, and
    // nothing journalled.
    std::shared_ptr<clsLine> lineForReadControl(float vsngPosTop, bool& vbReturnNewLine);
    // The rows whose top lies in [vsngFrom, vsngTo), the newest first.
    std::vector<std::shared_ptr<clsLine>> linesWithTopIn(float vsngFrom, float vsngTo) const;
    std::shared_ptr<clsLine> item(qint32 vlPosition) const;
    std::shared_ptr<clsLine> item(const QString& vsKey) const;
    void removeControlFromLine(const std::shared_ptr<IGeneralControl>& voControl);
    // Room in the list and its indexes for vlCount controls more, each on a row of its own at
    // worst, for a caller about to place that many; the room grows at least twofold.
    void reserveMore(qint32 vlCount);
    // The rows keyed by id, to read. Rows go in and out through the list (restoreLine,
    // dropLine), which keeps its indexes; the undo journal names the collection in its records.
    std::shared_ptr<clsCollectionObjects> getLinesCollection() const { return moLines; }
    // For the undo journal: a removed row back at the end, an added row out again. False
    // when the row is already in (or not in) the list.
    bool restoreLine(const std::shared_ptr<clsLine>& voLine);
    bool dropLine(const std::shared_ptr<clsLine>& voLine);

    void lineEmpty(const std::shared_ptr<clsEventLine>& voEvent) override;
    void controlHasADifferentFontSize(const std::shared_ptr<clsEventLine>&) override {}

    static constexpr qint32 ClassNumber = 6;

private:
    friend class clsLine;

    void removeLine(const std::shared_ptr<clsLine>& voLine);
    bool attach(const std::shared_ptr<clsLine>& voLine);
    // The row found for a top, or one made there, inside the open log block, which it ends.
    std::shared_ptr<clsLine> foundOrNewLine(float vsngPosTop, const std::shared_ptr<clsLine>& voFound,
                                            bool& vbReturnNewLine, bool vbJournal, frmLog& voLog);
    bool detach(const std::shared_ptr<clsLine>& voLine);
    // What the rows tell of themselves while in the list.
    void controlJoined(clsLine& voLine, const CaseBlindKey& voId);
    void controlLeft(clsLine& voLine, const CaseBlindKey& voId);
    void rowMoved(clsLine& voLine, float vsngOldTop);
    void indexTop(clsLine& voLine);
    void unindexTop(clsLine& voLine, float vsngTop);

    std::shared_ptr<clsCollectionObjects> moLines;
    // The rows that hold a control: nearly always one, kept without an allocation of its own.
    struct RowsOfControl {
        clsLine* first = nullptr;
        std::vector<clsLine*> more;
    };
    QHash<CaseBlindKey, RowsOfControl> moRowsOfControl;
    // Ordered by top, rows of one top in any order; NaN tops hold no position and stay out.
    // Contiguous, and filled at its end as a template is read top down.
    using RowAtTop = std::pair<float, clsLine*>;
    std::vector<RowAtTop> moRowsByTop;
    std::vector<RowAtTop>::const_iterator firstRowAtOrBelow(float vsngTop) const;
    std::vector<RowAtTop>::const_iterator firstRowBelow(float vsngTop) const;
    // The greatest row height seen: how far below a position a row's top may lie.
    float msngTallest = 0.0f;
    quint64 mlAdded = 0;
};
