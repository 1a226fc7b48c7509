#pragma once

#include "SectionControl.h"
#include "clsKeyedCollection.h"

#include <memory>

class clsTree;

// The loop section: a band that repeats its content in rows, each row a tree of controls
// placed under the one before. Rows are read by their 1-based position; they are neither
// saved nor copied.
class clsLoopContainer : public SectionControl {
public:
    clsLoopContainer();
    ~clsLoopContainer() override;

    QString getControlFullTypeAsString() override { return QStringLiteral("Loop Section"); }
    qint32 getType() override { return TypeLoop; }
    // A loop section stays a loop section; the answer is always false.
    bool setType(qint32) override { return false; }

    // Appends the row, its top control moved down by the bottom of the last row's top
    // control, and answers the number of rows. 5701 when the top control refuses its new
    // top, 5700 when the list does not take the row; either way nothing has changed.
    qint32 addRow(const std::shared_ptr<clsTree>& voNewRow);
    // Removes the row stored under that number; the other rows keep theirs. 5702 when no row
    // has it.
    bool removeRow(qint32 vValue);
    // The row list itself: rows under the number they were added with, read by position.
    using Rows = clsKeyedCollection<std::shared_ptr<clsTree>>;
    std::shared_ptr<Rows> getRows() const { return m_rows; }

protected:
    void adjustListLocks() override;
    RaisedError listError(const RaisedError& caught) const override { return caught; }
    std::shared_ptr<SectionControl> makeEmpty() const override;

private:
    std::shared_ptr<IGeneralControl> topControl(const std::shared_ptr<clsTree>& row) const;

    std::shared_ptr<Rows> m_rows;
    // Keys come from a counter so a removal never makes the next key collide with a row.
    qint32 m_lastRowKey = 0;
};
