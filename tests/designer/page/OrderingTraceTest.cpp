#include "PageTestSupport.h"

#include "LogStore.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "frmLog.h"

#include <QStringList>

namespace {
// The ordering's trace, read from the log as its entries' texts.
class OrderingTraceTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        frmLog::instance().clearLog();
    }
    static QStringList traced()
    {
        QStringList texts;
        LogStore* store = frmLog::instance().rtbLog();
        for (qsizetype i = 0; i < store->entryCount(); ++i)
            texts << store->entry(i).text.toString();
        return texts;
    }
    QStringList childIds(const std::shared_ptr<IGeneralControl>& parent)
    {
        QStringList ids;
        auto tree = page->getControls();
        QString key = tree->item(parent->getId())->getFirstChildKey();
        while (!key.isEmpty()) {
            ids << key;
            key = tree->item(key)->getNextSiblingKey();
        }
        return ids;
    }
};
} // namespace

TEST_F(OrderingTraceTest, TheRootHasNoParentToOrderIn)
{
    auto r = root();
    frmLog::instance().clearLog();
    page->orderChildrenWithInfractor(r);
    EXPECT_TRUE(traced().contains(QStringLiteral("Not able to set child parent as current node!")));
    EXPECT_FALSE(traced().contains(QStringLiteral("Some Child Was Moved")));
}

TEST_F(OrderingTraceTest, AnOnlyChildIsNeverRelinked)
{
    root();
    auto s = section(2);
    frmLog::instance().clearLog();
    page->orderChildrenWithInfractor(s);
    EXPECT_TRUE(traced().contains(QStringLiteral("Less than two children!")));
    frmLog::instance().clearLog();
    page->orderControls();
    const QStringList log = traced();
    EXPECT_FALSE(log.contains(QStringLiteral("Some Child Was Moved")));
    // The root's one child, then the section's none.
    EXPECT_EQ(log.count(QStringLiteral(" NumberOfChildren=1")), 1);
    EXPECT_EQ(log.count(QStringLiteral(" NumberOfChildren=0")), 1);
}

TEST_F(OrderingTraceTest, ChildrenInOrderAreLeftAlone)
{
    root();
    section(2);
    auto a = leaf(0, 3);
    auto b = leaf(5, 3);
    auto c = leaf(0, 6);
    ASSERT_TRUE(a && b && c);
    frmLog::instance().clearLog();
    page->orderControls();
    EXPECT_FALSE(traced().contains(QStringLiteral("Some Child Was Moved")));
}

TEST_F(OrderingTraceTest, ExchangedChildrenAreRelinkedAndTraced)
{
    root();
    auto s = section(2);
    auto a = leaf(0, 7);
    auto b = leaf(7, 4);
    auto c = leaf(3, 4);
    ASSERT_TRUE(a && b && c);
    // Tops 5, 2, 2 and lefts 0, 7, 3 in a chain written in that order.
    auto tree = page->getControls();
    auto node = [&](const std::shared_ptr<IGeneralControl>& x) { return tree->item(x->getId()); };
    tree->item(s->getId())->setFirstChildKey(a->getId());
    tree->item(s->getId())->setLastChildKey(c->getId());
    node(a)->setPreviousSiblingKey(QString());
    node(a)->setNextSiblingKey(b->getId());
    node(b)->setPreviousSiblingKey(a->getId());
    node(b)->setNextSiblingKey(c->getId());
    node(c)->setPreviousSiblingKey(b->getId());
    node(c)->setNextSiblingKey(QString());
    frmLog::instance().clearLog();
    page->orderControls();
    EXPECT_EQ(childIds(s), (QStringList{c->getId(), b->getId(), a->getId()}));
    const QStringList log = traced();
    EXPECT_TRUE(log.contains(QStringLiteral("Some Child Was Moved")));
    EXPECT_TRUE(log.contains(QStringLiteral("CurrentControl=") + s->getId()));
    EXPECT_TRUE(log.contains(QStringLiteral("First Child=") + c->getId() + QStringLiteral(" Last Child=") + a->getId() +
                             QStringLiteral(" LastPos=2")));
    EXPECT_TRUE(log.contains(QStringLiteral("Child=") + b->getId()));
}

TEST_F(OrderingTraceTest, EveryControlIsCountedInTreeOrder)
{
    auto r = root();
    auto upper = section(2);
    ControlValues::put(upper->getHeight(), 6.0f);
    auto middle = section(10);
    ControlValues::put(middle->getHeight(), 6.0f);
    ASSERT_TRUE(leaf(7, 11) && leaf(0, 11));
    ASSERT_TRUE(section(20));
    frmLog::instance().clearLog();
    page->orderControls();
    QStringList counts;
    for (const QString& text : traced())
        if (text.startsWith(QStringLiteral(" NumberOfChildren=")) || text.startsWith(QStringLiteral(" CurrentControlBy")))
            counts << text;
    const auto parentOf = [](const std::shared_ptr<IGeneralControl>& c) {
        return QStringLiteral(" CurrentControlByChild=") + c->getId() + QStringLiteral(" CurrentControlByControlParent=") +
               c->getId();
    };
    // Each section's children right after it, a control without children counted with none
    // in its place among its siblings.
    const QString none = QStringLiteral(" NumberOfChildren=0");
    EXPECT_EQ(counts, (QStringList{QStringLiteral(" NumberOfChildren=3"), parentOf(r), none,
                                   QStringLiteral(" NumberOfChildren=2"), parentOf(middle), none, none, none}));
}

TEST_F(OrderingTraceTest, AControlAtASiblingsPlaceGoesInFrontAndOneBelowAllGoesLast)
{
    root();
    auto s = section(2);
    auto a = leaf(0, 3);
    auto b = leaf(0, 5);
    ASSERT_TRUE(a && b);
    ControlValues::put(b->getPosTop(), 1.0f);
    page->orderChildrenWithInfractor(b);
    EXPECT_EQ(childIds(s), (QStringList{b->getId(), a->getId()}));
    ControlValues::put(b->getPosTop(), 9.0f);
    page->orderChildrenWithInfractor(b);
    EXPECT_EQ(childIds(s), (QStringList{a->getId(), b->getId()}));
    auto node = page->getControls()->item(b->getId());
    EXPECT_EQ(node->getPreviousSiblingKey(), a->getId());
    EXPECT_EQ(node->getNextSiblingKey(), QString());
}

// --- the journal's own edge cases

TEST_F(PageTest, BackupsWithoutControlObjectOrStoreRecordNothing)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    UndoJournal::emptyStores();
    EXPECT_FALSE(UndoJournal::backupControlData(nullptr, UndoJournal::positioningStore()));
    EXPECT_FALSE(UndoJournal::backupControlData(l, nullptr));
    EXPECT_FALSE(UndoJournal::backupLineData(nullptr, UndoJournal::rowStore(), undoLineAdded, nullptr));
    auto row = page->getLines()->findLineWhichOwnsControl(l);
    EXPECT_FALSE(UndoJournal::backupLineData(row, nullptr, undoLineValues, nullptr));
    // A record whose object is of the wrong kind is not taken either.
    EXPECT_FALSE(UndoJournal::backupLineData(ControlValues::object(l), UndoJournal::rowStore(), undoLineValues, nullptr));
    EXPECT_EQ(UndoJournal::positioningStore()->getCount(), 0);
    EXPECT_EQ(UndoJournal::rowStore()->getCount(), 0);
    // Empty stores replay to nothing.
    UndoJournal::restoreOldPositioningValues(page->getControls(), UndoJournal::positioningStore());
    UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
    EXPECT_FLOAT_EQ(topOf(l), 1);
    EXPECT_EQ(page->getLines()->getCount(), 1);
}

TEST_F(PageTest, ReplayOfAMoveOntoANewRowPutsTheOldRowBackAlone)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    UndoJournal::emptyStores();
    float x = 0, y = 8, h = 1, w = 3;
    bool raise = false;
    ASSERT_TRUE(page->moveNonContainer2(l, x, y, h, w, false, true, raise));
    auto moved = page->getLines()->findLineWhichOwnsControl(l);
    ASSERT_TRUE(moved);
    UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
    UndoJournal::emptyStores();
    ASSERT_EQ(page->getLines()->getCount(), 1);
    auto back = page->getLines()->findLineWhichOwnsControl(l);
    ASSERT_TRUE(back);
    EXPECT_NE(back, moved);
    EXPECT_FLOAT_EQ(back->getLinePosTop(), 3);
}
