#include "PageTestSupport.h"

#include "Notifier.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsLines.h"
#include "clsTree.h"

TEST_F(PageTest, NewPageDefaultsAndSettersRefuseOutOfRangeValues)
{
    clsTemplatePage fresh;
    EXPECT_FLOAT_EQ(fresh.getWidth(), 40.0f);
    EXPECT_FLOAT_EQ(fresh.getHeight(), 30.0f);
    EXPECT_EQ(fresh.getUnit(), 4);
    EXPECT_EQ(fresh.getDocumentType(), 1);
    EXPECT_FALSE(fresh.getPreviewMode());
    EXPECT_TRUE(fresh.getMayGrowVertically());
    EXPECT_EQ(fresh.getClassIdAsString(), "18");
    EXPECT_FALSE(fresh.setWidth(0));
    EXPECT_FALSE(fresh.setHeight(-1));
    EXPECT_FALSE(fresh.setUnit(1));
    EXPECT_FALSE(fresh.setUnit(6));
    EXPECT_FALSE(fresh.setDocumentType(3));
    EXPECT_FLOAT_EQ(fresh.getWidth(), 40.0f);
    EXPECT_FLOAT_EQ(fresh.getHeight(), 30.0f);
    EXPECT_TRUE(fresh.setUnit(7));
}

TEST_F(PageTest, MandatoryCollectionIsMadeOnceUntilDestroyed)
{
    auto first = page->getMandatoryDataFields();
    EXPECT_EQ(first->getCount(), 0);
    EXPECT_EQ(page->getMandatoryDataFields(), first);
    page->destroyObjectMandatoryDataFields();
    EXPECT_NE(page->getMandatoryDataFields(), first);
}

class MandatoryTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->getDataFields()->add("Total", 8, QStringLiteral("123456"), 6);
        root();
    }
};

TEST_F(MandatoryTest, NoNamesIsValidAndARootOnlyPageIsNot)
{
    EXPECT_TRUE(page->validatePresenceOfMandatoryDataFields());
    page->getMandatoryDataFields()->add("Total", "Total", false, true);
    EXPECT_FALSE(page->validatePresenceOfMandatoryDataFields());
}

TEST_F(MandatoryTest, NameMustMatchTheWholeExpressionExactly)
{
    page->getMandatoryDataFields()->add("total", "total", false, true);
    ASSERT_TRUE(leaf(0, 2, 0, 1, 3, "Total"));
    EXPECT_FALSE(page->validatePresenceOfMandatoryDataFields());
}

TEST_F(MandatoryTest, OneBoxShowingTheFieldFullyIsEnough)
{
    page->getMandatoryDataFields()->add("Total", "Total", false, true);
    auto box = leaf(0, 2, 0, 1, 3, "Total");
    ASSERT_TRUE(box);
    EXPECT_TRUE(page->validatePresenceOfMandatoryDataFields());
    // Narrowed so that its value no longer fits on one line, the box fails the rule...
    ControlValues::put(box->getWidth(), 2.0f);
    EXPECT_FALSE(page->validatePresenceOfMandatoryDataFields());
    // ...until another box shows the field fully.
    ASSERT_TRUE(leaf(0, 5, 0, 1, 3, "Total"));
    EXPECT_TRUE(page->validatePresenceOfMandatoryDataFields());
}

TEST_F(PageTest, DeletingASectionTakesItsBoxesOffTheirRowsAndDropsListedExpressions)
{
    root();
    auto s = section(2);
    auto a = leaf(0, 3);
    auto b = leaf(5, 3);
    ASSERT_TRUE(s && a && b);
    page->getExpressions()->add("E1", "1");
    page->getExpressions()->add("E2", "2");
    page->getControlsExpressions()->add(a->getId(), "E1");
    page->getControlsExpressions()->add(b->getId(), "E2");
    page->getControlsExpressions()->add(b->getId(), "gone");
    EXPECT_EQ(page->getLines()->getCount(), 1);

    EXPECT_TRUE(page->deleteControl(s->getId()));
    EXPECT_EQ(page->getControls()->getCount(), 1);
    EXPECT_EQ(page->getLines()->getCount(), 0);
    EXPECT_EQ(page->getExpressions()->getCount(), 0);
}

TEST_F(PageTest, DeletingTheRootOrAnUnknownIdRemovesNothing)
{
    auto r = root();
    EXPECT_FALSE(page->deleteControl(r->getId()));
    EXPECT_FALSE(page->deleteControl("D99"));
    EXPECT_EQ(page->getControls()->getCount(), 1);
}

TEST_F(PageTest, DeletingAReplacingSectionFreesTheReplacedOne)
{
    root();
    auto s = section(2);
    auto replacing = page->CreateContainer(0, 0, 0, s->getId());
    ASSERT_TRUE(replacing);
    EXPECT_EQ(ControlValues::section(s)->getReplacingContainerId(), replacing->getId());
    EXPECT_TRUE(page->deleteControl(replacing->getId()));
    EXPECT_EQ(ControlValues::section(s)->getReplacingContainerId(), QString());
    EXPECT_TRUE(page->CreateContainer(0, 0, 0, s->getId()));
}

TEST_F(PageTest, ListenerMaskDecidesWhichRequestsAreDelivered)
{
    root();
    auto s = section(2);
    listener.mask = 2;
    auto a = leaf(0, 3);
    ASSERT_TRUE(a);
    EXPECT_EQ(listener.positionRequests, 0) << "type 1 is not delivered to a mask of 2; the page computes";
    EXPECT_GT(listener.textRequests, 0);
    listener.mask = 15;
    leaf(5, 3);
    EXPECT_GT(listener.positionRequests, 0);
    (void)s;
}
