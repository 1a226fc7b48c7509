#include "PageTestSupport.h"

#include "Notifier.h"
#include "RaisedError.h"
#include "clsDataFields.h"
#include "clsEventTemplate.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsCollectionObjects.h"
#include "clsExpressions.h"
#include "UndoJournal.h"
#include "clsIPage.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "ErrorOf.h"


TEST_F(PageTest, FirstSectionCoversThePageWhateverTypeWasAsked)
{
    auto r = page->CreateContainer(7, 9, 1, QString());
    ASSERT_TRUE(r);
    EXPECT_EQ(ControlValues::name(r), "t2 " + r->getId());
    EXPECT_EQ(ControlValues::section(r)->getType(), 0);
    EXPECT_FLOAT_EQ(topOf(r), 0);
    EXPECT_FLOAT_EQ(widthOf(r), 40);
    EXPECT_FLOAT_EQ(heightOf(r), 30);
    EXPECT_TRUE(r->getWidth()->getIsLocked());
    EXPECT_TRUE(r->getPosLeft()->getIsLocked());
    EXPECT_EQ(r->getContainerId(), QString());
}

TEST_F(PageTest, SectionOutsideThePageRaises6100)
{
    root();
    EXPECT_EQ(errorOf([&] { page->CreateContainer(0, 31, 0, QString()); }), interfaceError(6100));
}

TEST_F(PageTest, SectionTypesFollowTheirParents)
{
    root();
    auto loop = section(2, 1);
    ControlValues::put(loop->getHeight(), 10.0f);
    EXPECT_FALSE(section(20, 2)) << "a loop row only goes into a loop section";
    auto row = page->CreateContainer(0, 3, 2, QString());
    ASSERT_TRUE(row);
    EXPECT_EQ(ControlValues::name(row), "t3 " + row->getId());
    EXPECT_EQ(ControlValues::name(loop), "t4 " + loop->getId());
    auto s = section(20);
    ASSERT_TRUE(leaf(0, 21));
    EXPECT_FALSE(page->CreateContainer(0, 22, 0, QString())) << "a section holding labels takes no section";
    (void)s;
}

TEST_F(PageTest, NewSectionReachesDownToTheNearestSectionAtLeastOneBelow)
{
    root();
    auto at10 = section(10);
    auto at2 = section(2);
    ControlValues::put(at2->getHeight(), 4.0f);
    ControlValues::put(at10->getHeight(), 4.0f);
    auto at7 = section(7);
    ASSERT_TRUE(at7);
    EXPECT_FLOAT_EQ(heightOf(at7), 3);
    page->deleteControl(at7->getId());
    auto at95 = section(9.5f);
    ASSERT_TRUE(at95);
    EXPECT_FLOAT_EQ(heightOf(at95), 20.5f);
}

TEST_F(PageTest, ReplacingASectionGivesASiblingOfTheSamePlace)
{
    auto r = root();
    EXPECT_FALSE(page->CreateContainer(0, 0, 0, r->getId()));
    auto s = section(4);
    auto replacing = page->CreateContainer(0, 0, 0, s->getId());
    ASSERT_TRUE(replacing);
    EXPECT_FLOAT_EQ(topOf(replacing), 4);
    EXPECT_FLOAT_EQ(heightOf(replacing), heightOf(s));
    EXPECT_EQ(ControlValues::section(replacing)->getReplacesContainerId(), s->getId());
    EXPECT_EQ(ControlValues::section(s)->getReplacingContainerId(), replacing->getId());
    EXPECT_FALSE(page->CreateContainer(0, 0, 0, s->getId())) << "already replaced";
}

TEST_F(PageTest, DataTextBoxIsBoundToItsField)
{
    root();
    section(2);
    page->getDataFields()->add("Price", 5, 12.5, 12);
    auto box = leaf(0, 3, INonContainer::TypeDataTextBox, 1, 3, "price");
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(widthOf(box), 12);
    EXPECT_EQ(ControlValues::leaf(box)->getValue()->getValue().toDouble(), 12.5);
    auto expression = page->getExpressions()->item(ControlValues::leaf(box)->getValue()->getExpressionId());
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->getValue(), "Price");
    EXPECT_EQ(expression->getControlsProperties()->item(0), box->getId() + ".value");
    EXPECT_EQ(page->getControlsPropertiesExpressions()->item(box->getId() + ".value"), expression->getId());
    EXPECT_EQ(page->getControlsExpressions()->getCount(), 0);

    auto unbound = leaf(20, 3, INonContainer::TypeDataTextBox, 1, 6, "Missing");
    ASSERT_TRUE(unbound);
    EXPECT_EQ(ControlValues::leaf(unbound)->getValue()->getValue().toString(), "ZZZZZ");
    EXPECT_FLOAT_EQ(widthOf(unbound), 6);
    EXPECT_EQ(page->getExpressions()->getCount(), 1);
}

TEST_F(PageTest, LeafControlsNeedAStaticSectionOrALoopRow)
{
    root();
    section(2, 1);
    EXPECT_FALSE(leaf(0, 3)) << "not into a loop section";
    page->CreateContainer(0, 3, 2, QString());
    EXPECT_FALSE(leaf(0, 3, INonContainer::TypeAggregationDataTextBox));
    auto label = leaf(0, 3);
    ASSERT_TRUE(label);
    EXPECT_EQ(ControlValues::leaf(label)->getValue()->getValue().toString(), "XXX");
    EXPECT_EQ(ControlValues::name(label), "t1 " + label->getId());
    EXPECT_FALSE(leaf(0, 3, 3)) << "no leaf type 3";
}

namespace {
// Measures as the fixed cells do, but cannot measure one text.
class RefusingListener : public FixedCellMeasurer {
public:
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        if (voEvent->getText() == refused)
            throw RaisedError(5, QStringLiteral("measurer"));
        FixedCellMeasurer::requestingTextDimensions(voEvent);
    }
    QString refused;
};
}

TEST_F(PageTest, ALeafThatCannotBeFittedIsNotCreated)
{
    RefusingListener refusing;
    page->addListenerTemplate(&refusing);
    root();
    section(2);
    page->getDataFields()->add("Price", 8, QStringLiteral("abc"), 4);
    auto mate = leaf(0, 3);
    ASSERT_TRUE(mate);
    refusing.refused = QStringLiteral("abc");
    const qint32 nodes = page->getControls()->getCount();
    const auto row = page->getLines()->findLineWhichOwnsControl(mate);
    struct Case {
        float top;
        const char* where;
    } cases[] = {{3, "onto the row of another control"}, {6, "onto a new row"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(leaf(10, c.top, INonContainer::TypeDataTextBox, 1, 3, "price")) << c.where;
        EXPECT_EQ(page->getControls()->getCount(), nodes) << c.where;
        EXPECT_EQ(page->getLines()->getCount(), 1) << c.where;
        EXPECT_EQ(row->getCount(), 1) << c.where;
        EXPECT_FLOAT_EQ(row->getLineHeight(), 1) << c.where;
        EXPECT_EQ(page->getExpressions()->getCount(), 0) << c.where;
        EXPECT_EQ(page->getControlsPropertiesExpressions()->getCount(), 0) << c.where;
        EXPECT_EQ(clsUtilities::instance()->getOldValues()->getCount(), 0) << c.where;
        EXPECT_EQ(clsUtilities::instance()->getOldValuesLines()->getCount(), 0) << c.where;
    }
    EXPECT_EQ(page->getFittingDepth(), 0);
    page->addListenerTemplate(&listener);
}

TEST_F(PageTest, ALeafIsNotCreatedOverAnotherOrOutOfItsSection)
{
    root();
    auto s = section(2);
    page->getDataFields()->add("Name", 8, QStringLiteral("abc"), 20);
    auto mate = leaf(10, 3);
    // Three lines from page top 5.
    auto tall = leaf(20, 5);
    ASSERT_TRUE(mate && tall);
    ControlValues::put(ControlValues::leaf(tall)->getLineBreak(), true);
    float x = 20, y = 5, h = 3, w = 3;
    bool raise = false;
    ASSERT_TRUE(page->moveNonContainer2(tall, x, y, h, w, false, true, raise));
    ASSERT_FLOAT_EQ(heightOf(tall), 3);
    UndoJournal::emptyStores();
    const auto row = page->getLines()->findLineWhichOwnsControl(mate);
    struct Case {
        float left, top;
        qint32 type;
        const char* field;
        const char* where;
    } cases[] = {
        {11, 3, INonContainer::TypeLabel, "", "over a label of its row"},
        {8, 3, INonContainer::TypeLabel, "", "reaching into it from the left"},
        {21, 6, INonContainer::TypeLabel, "", "over a multi-line label reaching down from the row above"},
        {21, 3, INonContainer::TypeDataTextBox, "name", "twenty wide from column 21 of 40"},
    };
    const qint32 nodes = page->getControls()->getCount();
    const qint32 rows = page->getLines()->getCount();
    for (const Case& c : cases) {
        EXPECT_FALSE(leaf(c.left, c.top, c.type, 1, 3, QString::fromLatin1(c.field))) << c.where;
        EXPECT_EQ(page->getControls()->getCount(), nodes) << c.where;
        EXPECT_EQ(page->getLines()->getCount(), rows) << c.where;
        EXPECT_EQ(row->getCount(), 1) << c.where;
        EXPECT_EQ(page->getExpressions()->getCount(), 0) << c.where;
        EXPECT_EQ(clsUtilities::instance()->getOldValues()->getCount(), 0) << c.where;
        EXPECT_EQ(clsUtilities::instance()->getOldValuesLines()->getCount(), 0) << c.where;
    }
    QString name;
    EXPECT_EQ(page->getIPage()->validateControlsPositioning(s, page->getControls(), true, false, false, name, nullptr),
              clsIPage::Valid)
        << name.toStdString();
    // Touching them, or twenty wide up to the section's edge, it is made.
    EXPECT_TRUE(leaf(13, 3));
    EXPECT_TRUE(leaf(7, 3));
    EXPECT_TRUE(leaf(20, 3, INonContainer::TypeDataTextBox, 1, 3, QStringLiteral("name")));
    EXPECT_EQ(page->getIPage()->validateControlsPositioning(s, page->getControls(), true, false, false, name, nullptr),
              clsIPage::Valid)
        << name.toStdString();
}

TEST_F(PageTest, CreationEmptiesTheUndoStores)
{
    root();
    section(2);
    ASSERT_TRUE(leaf(0, 3));
    EXPECT_EQ(clsUtilities::instance()->getOldValues()->getCount(), 0);
    EXPECT_EQ(clsUtilities::instance()->getOldValuesLines()->getCount(), 0);
}
