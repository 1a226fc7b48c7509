#include "PageTestSupport.h"

#include "RegionalSettings.h"
#include "TraceText.h"
#include "UndoJournal.h"
#include "clsLabelControl.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTree.h"
#include "clsUndo.h"
#include "frmLog.h"

#include <QList>

namespace {
std::shared_ptr<IGeneralControl> label(const QString& id, qint32 fontSize = 0, qint32 colour = 0)
{
    auto c = std::make_shared<clsLabelControl>();
    c->setId(id);
    ControlValues::put(c->getFontSize(), fontSize);
    ControlValues::put(c->getFontColor(), colour);
    return c;
}

QList<qint32> operations()
{
    QList<qint32> ops;
    auto store = UndoJournal::rowStore();
    for (qint32 i = 0; i < store->getCount(); ++i)
        ops << std::dynamic_pointer_cast<clsUndo>(store->item(i))->getOperation();
    return ops;
}

class LinesTest : public PageTest {
protected:
    std::shared_ptr<clsLine> rowAt(float top, float height, const std::shared_ptr<IGeneralControl>& c)
    {
        bool isNew = false;
        auto row = lines->addLineIfNecessaryForPosition(top, isNew, c);
        row->setLineHeight(height);
        row->addControl(c);
        return row;
    }
    std::shared_ptr<clsLines> lines = std::make_shared<clsLines>();
};
}

TEST_F(LinesTest, PositionsOnARowAreHalfOpenAndTheNewestRowWins)
{
    auto older = rowAt(1, 2, label("a"));
    auto newer = rowAt(2, 2, label("b"));
    auto empty = rowAt(10, 0, label("c"));
    EXPECT_EQ(lines->findLineWhichControlsPosition(1), older);
    EXPECT_EQ(lines->findLineWhichControlsPosition(2.5f), newer);
    EXPECT_EQ(lines->findLineWhichControlsPosition(4), nullptr);
    EXPECT_EQ(lines->findLineWhichControlsPosition(10), nullptr) << "a row of height 0 holds no position";
    (void)empty;
}

TEST_F(LinesTest, FirstControlGivesTheRowItsFontAndADuplicateIsRefused)
{
    auto first = label("a", 2, 255);
    auto row = rowAt(1, 1, first);
    EXPECT_EQ(row->getFontSize(), 2);
    EXPECT_EQ(row->getFontColor(), 255);
    EXPECT_FALSE(row->addControl(first));
    EXPECT_TRUE(row->addControl(label("b", 0, 7)));
    EXPECT_EQ(row->getFontSize(), 2);
    EXPECT_EQ(row->getFontColor(), 255);
    EXPECT_EQ(row->getControlDifferentOf(first)->getId(), "b");
    EXPECT_EQ(row->getControlDifferentOf(row->item(QStringLiteral("b")))->getId(), "a");
}

TEST_F(LinesTest, ARowFindsItsControlsWithoutRegardToCaseAndKeepsTheirOrder)
{
    auto row = rowAt(1, 1, label("a"));
    EXPECT_FALSE(row->addControl(label("A"))) << "the same id in other letters";
    ASSERT_TRUE(row->addControl(label("b")));
    ASSERT_TRUE(row->addControl(label("c")));
    EXPECT_EQ(row->item(QStringLiteral("B"))->getId(), "b");
    EXPECT_EQ(row->item(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(row->removeControl(QStringLiteral("x")));
    EXPECT_TRUE(row->removeControl(QStringLiteral("B")));
    EXPECT_EQ(row->getCount(), 2);
    EXPECT_EQ(row->item(1)->getId(), "a");
    EXPECT_EQ(row->item(2)->getId(), "c");
    EXPECT_EQ(row->item(0), nullptr);
    EXPECT_EQ(row->item(3), nullptr);
    EXPECT_EQ(lines->findLineWhichOwnsControl(label("C")), row);
    EXPECT_EQ(lines->findLineWhichOwnsControl(label("b")), nullptr);
}

TEST_F(LinesTest, ARowKeepsTheOrderOfItsControlsWhicheverLeaves)
{
    struct Case {
        QString leaving;
        QStringList left;
    };
    const Case cases[] = {{QStringLiteral("a"), {QStringLiteral("b"), QStringLiteral("c")}},
                          {QStringLiteral("b"), {QStringLiteral("a"), QStringLiteral("c")}},
                          {QStringLiteral("c"), {QStringLiteral("a"), QStringLiteral("b")}}};
    float top = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving.toStdString());
        auto row = rowAt(top, 1, label("a"));
        top += 2;
        ASSERT_TRUE(row->addControl(label("b")));
        ASSERT_TRUE(row->addControl(label("c")));
        ASSERT_TRUE(row->removeControl(c.leaving));
        QStringList ids;
        for (qint32 i = 1; i <= row->getCount(); ++i)
            ids << row->item(i)->getId();
        EXPECT_EQ(ids, c.left);
        for (const QString& id : c.left)
            EXPECT_EQ(row->item(id)->getId(), id);
        EXPECT_EQ(row->item(c.leaving), nullptr);
        ASSERT_TRUE(row->addControl(label(c.leaving)));
        EXPECT_EQ(row->item(3)->getId(), c.leaving) << "back at the end";
        for (const QString& id : c.left)
            ASSERT_TRUE(row->removeControl(id));
        EXPECT_EQ(row->getCount(), 1);
        EXPECT_EQ(row->item(1)->getId(), c.leaving);
    }
}

TEST_F(LinesTest, ARowMadeForAReadIsNotJournalled)
{
    struct Case {
        bool journal;
        QList<qint32> operations;
    };
    float top = 1;
    for (const Case& c : {Case{true, {undoLineAdded}}, Case{false, {}}}) {
        SCOPED_TRACE(c.journal);
        UndoJournal::emptyStores();
        bool isNew = false;
        auto row = lines->addLineIfNecessaryForPosition(top, isNew, label(QStringLiteral("c%1").arg(top)), c.journal);
        top += 2;
        ASSERT_TRUE(row);
        EXPECT_TRUE(isNew);
        EXPECT_EQ(lines->item(row->getId()), row) << "in the list either way";
        EXPECT_EQ(operations(), c.operations);
    }
}

TEST_F(LinesTest, AControlJustReadTakesTheNewestRowAtItsTopOrANewOneUnjournalled)
{
    auto older = rowAt(1, 2, label("a"));
    auto newer = rowAt(0.5f, 2, label("b"));
    ASSERT_NE(older, newer);
    UndoJournal::emptyStores();
    struct Case {
        float top;
        std::shared_ptr<clsLine> row;
    };
    for (const Case& c : {Case{0.5f, newer}, Case{1.5f, newer}, Case{2.5f, older}, Case{2.9f, older}}) {
        bool isNew = true;
        EXPECT_EQ(lines->lineForReadControl(c.top, isNew), c.row) << c.top;
        EXPECT_FALSE(isNew) << c.top;
    }
    bool isNew = false;
    auto made = lines->lineForReadControl(3, isNew);
    ASSERT_TRUE(made);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(made->getLinePosTop(), 3);
    EXPECT_EQ(made->getCount(), 0) << "the caller places the control";
    EXPECT_EQ(lines->item(made->getId()), made);
    EXPECT_EQ(operations(), QList<qint32>{});
}

TEST_F(LinesTest, MovingTheOnlyControlRemovesItsRowAndJournalsInOrder)
{
    auto c = label("a");
    auto old = rowAt(1, 1, c);
    UndoJournal::emptyStores();
    bool isNew = false;
    auto same = lines->addLineIfNecessaryForPosition(1, isNew, c);
    EXPECT_EQ(same, old);
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(operations().isEmpty()) << "staying on the row records nothing";

    auto moved = lines->addLineIfNecessaryForPosition(5, isNew, c);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(lines->getCount(), 1);
    EXPECT_EQ(lines->item(old->getId()), nullptr);
    EXPECT_EQ(operations(), (QList<qint32>{undoLineRemoved, undoControlRemovedFromLine, undoLineAdded}));
    (void)moved;
}

TEST_F(LinesTest, ReplayPutsRowsAndMembershipBack)
{
    auto c = label("a");
    auto old = rowAt(1, 1, c);
    old->setFontSize(1);
    UndoJournal::emptyStores();
    auto store = UndoJournal::rowStore();
    UndoJournal::backupLineData(old, store, undoLineValues, nullptr);
    old->setLineHeight(4);
    old->setFontSize(2);
    bool isNew = false;
    auto fresh = lines->addLineIfNecessaryForPosition(5, isNew, c);
    fresh->addControl(c);
    UndoJournal::backupLineData(ControlValues::object(c), store, undoControlAddedToLine, fresh);

    UndoJournal::restoreOldLineData(lines, store);
    ASSERT_EQ(lines->getCount(), 1);
    EXPECT_EQ(lines->item(1), old);
    EXPECT_EQ(lines->findLineWhichOwnsControl(c), old);
    EXPECT_FLOAT_EQ(old->getLineHeight(), 1);
    EXPECT_EQ(old->getFontSize(), 1);
}

TEST_F(LinesTest, FindLastLineTakesTheGreatestTopBelowTheBottom)
{
    EXPECT_EQ(lines->findLastLine(5), nullptr);
    auto at1 = rowAt(1, 1, label("a"));
    auto at3 = rowAt(3, 1, label("b"));
    EXPECT_EQ(lines->findLastLine(5), at3);
    EXPECT_EQ(lines->findLastLine(3), at1);
}

TEST_F(LinesTest, ControlSnapshotsKeepTheFirstRectangle)
{
    auto c = label("a");
    auto tree = page->getControls();
    ASSERT_TRUE(tree->addNode(ControlValues::object(c), "a", QString(), 4));
    setRect(c, 1, 2, 3, 4);
    auto store = UndoJournal::positioningStore();
    UndoJournal::backupControlData(c, store);
    setRect(c, 5, 6, 7, 8);
    UndoJournal::backupControlData(c, store);
    setRect(c, 9, 9, 9, 9);
    EXPECT_EQ(UndoJournal::backupControlData(nullptr, store), nullptr);
    EXPECT_EQ(store->getCount(), 1);
    UndoJournal::restoreOldPositioningValues(tree, store);
    EXPECT_FLOAT_EQ(leftOf(c), 1);
    EXPECT_FLOAT_EQ(topOf(c), 2);
    EXPECT_FLOAT_EQ(heightOf(c), 3);
    EXPECT_FLOAT_EQ(widthOf(c), 4);
}

TEST_F(LinesTest, FontRecordsHoldTheCodeAndReplayIt)
{
    auto c = label("a", 2, 99);
    auto store = UndoJournal::rowStore();
    UndoJournal::backupLineData(ControlValues::object(c), store, undoFontSize, nullptr);
    UndoJournal::backupLineData(ControlValues::object(c), store, undoFontColor, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<clsUndo>(store->item(0))->getValueLong(), 2);
    ControlValues::put(c->getFontSize(), 0);
    ControlValues::put(c->getFontColor(), 0);
    UndoJournal::restoreOldLineData(lines, store);
    EXPECT_EQ(c->getFontSize()->getValue().toLong(), 2);
    EXPECT_EQ(c->getFontColor()->getValue().toLong(), 99);
}

TEST_F(LinesTest, SearchesFollowRowsThatMoveGrowLeaveAndComeBack)
{
    auto a = label("a");
    auto row = rowAt(1, 1, a);
    row->setLinePosTop(7);
    EXPECT_EQ(lines->findLineWhichControlsPosition(1), nullptr);
    EXPECT_EQ(lines->findLineWhichControlsPosition(7), row);
    row->setLineHeight(5);
    EXPECT_EQ(lines->findLineWhichControlsPosition(11.5f), row);
    EXPECT_EQ(lines->findLineWhichOwnsControl(label("A")), row) << "ids compare without regard to case";

    auto tall = rowAt(20, 1, label("t"));
    auto inside = rowAt(30, 1, label("s"));
    tall->setLineHeight(30); // now over the newer row
    EXPECT_EQ(lines->findLineWhichControlsPosition(30.5f), inside) << "the newer of two rows that hold it";
    EXPECT_EQ(lines->findLineWhichControlsPosition(45), tall) << "a tall row is found far below its top";

    // Moved to a row of its own: the row it leaves empty goes, and the replay brings it back.
    UndoJournal::emptyStores();
    bool isNew = false;
    auto elsewhere = lines->addLineIfNecessaryForPosition(60, isNew, a);
    elsewhere->setLineHeight(1);
    elsewhere->addControl(a);
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), elsewhere);
    EXPECT_EQ(lines->findLineWhichControlsPosition(7), nullptr) << "the emptied row left the list";
    UndoJournal::restoreOldLineData(lines, UndoJournal::rowStore());
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), row);
    EXPECT_EQ(lines->findLineWhichControlsPosition(7), row);
    EXPECT_EQ(lines->findLineWhichControlsPosition(60), nullptr);
    EXPECT_EQ(lines->getCount(), 3);
}

// Only the undo replay puts a control on a second row; the newest row owns it, whichever
// of its rows it leaves first.
TEST_F(LinesTest, AControlOnSeveralRowsBelongsToTheNewestUntilItLeavesThem)
{
    auto a = label("a");
    auto oldest = rowAt(1, 1, a);
    auto middle = rowAt(5, 1, label("m"));
    auto newest = rowAt(9, 1, label("n"));
    ASSERT_TRUE(middle->addControl(a));
    ASSERT_TRUE(newest->addControl(a));
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), newest);
    EXPECT_TRUE(oldest->removeControl(QStringLiteral("A"))) << "its emptied row leaves the list";
    EXPECT_EQ(lines->getCount(), 2);
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), newest);
    EXPECT_TRUE(newest->removeControl(QStringLiteral("a")));
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), middle);
    ASSERT_TRUE(lines->dropLine(middle));
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), nullptr) << "a row out of the list owns nothing";
    ASSERT_TRUE(lines->restoreLine(middle));
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), middle);
    EXPECT_TRUE(middle->removeControl(QStringLiteral("a")));
    EXPECT_EQ(lines->findLineWhichOwnsControl(a), nullptr);
    EXPECT_EQ(lines->findLineWhichOwnsControl(label("n")), newest);
}

TEST_F(LinesTest, RowsOutliveTheirListInUndoRecords)
{
    auto a = label("a");
    auto row = rowAt(1, 1, a);
    lines.reset();
    row->setLinePosTop(3);
    EXPECT_TRUE(row->removeControl(a->getId()));
    EXPECT_TRUE(row->addControl(a));
}

// The text of the row entry written to the trace log.
QString rowEntryText(QLatin1String lead, float top, float height)
{
    frmLog& log = frmLog::instance();
    log.clearLog();
    EXPECT_TRUE(addRowEntry(log, lead, top, height));
    const LogStore& store = *log.rtbLog();
    return store.entryCount() == 1 ? store.entry(0).text.toString() : QString();
}

TEST(TraceRowTest, WritesBothNumbersAsTheirTextForms)
{
    RegionalSettings comma = RegionalSettings::english();
    comma.decimalSeparator = QStringLiteral(",");
    ScopedRegionalSettings scope(comma);
    const float values[] = {0.0f, -0.0f, 7.0f, -3.0f, 999999.0f, -999999.0f, 1e6f, 2.5f, -0.25f, 1e7f, 12345.6f,
                            std::nanf("")};
    for (float top : values)
        for (float height : {1.0f, 0.5f})
            EXPECT_EQ(rowEntryText(QLatin1String("Line Id="), top, height),
                      QStringLiteral("Line Id=") + traceNumber(top) + QStringLiteral("Height=") + traceNumber(height))
                << top << " " << height;
    EXPECT_EQ(rowEntryText(QLatin1String("New Line: Id="), 12.0f, 1.0f), QStringLiteral("New Line: Id=12Height=1"));
    EXPECT_EQ(rowEntryText(QLatin1String("Id="), 1.5f, 1.0f), QStringLiteral("Id=1,5Height=1"));
}
