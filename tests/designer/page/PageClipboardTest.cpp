#include "PageTestSupport.h"

#include "AcceptingExpressionServices.h"

#include "ErrorOf.h"
#include "RaisedError.h"
#include "clsCollectionObjects.h"
#include "clsExpressions.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsStringList.h"
#include "clsTree.h"
#include "clsTreeNode.h"

namespace {
class PageClipboardTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->setExpressionServices(std::make_shared<AcceptingServices>());
        root();
        upper = section(2);
        ControlValues::put(upper->getHeight(), 6.0f);
    }
    std::shared_ptr<IGeneralControl> pastedAt(qint32 i) { return ControlValues::control(pasted->item(i)); }

    std::shared_ptr<IGeneralControl> upper;
    std::shared_ptr<clsCollectionObjects> data = std::make_shared<clsCollectionObjects>();
    std::shared_ptr<clsObjectList> pasted;
};
}

TEST_F(PageClipboardTest, CopyingAnUnknownIdRaisesWithTheCopySource)
{
    try {
        page->copyControlReferenceV3("D99", data);
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_TRUE(e.source.endsWith(".copyControlReference()")) << e.source.toStdString();
    }
    EXPECT_EQ(data->getCount(), 0);
}

TEST_F(PageClipboardTest, CopyingTwiceKeepsTheLaterCopyAndAnEmptyPasteChangesNothing)
{
    pasted = page->pasteControls(data, 0, 10);
    EXPECT_EQ(pasted->getCount(), 0);
    auto l = leaf(0, 3);
    ASSERT_TRUE(page->copyControlReferenceV3(l->getId(), data));
    ControlValues::put(ControlValues::leaf(l)->getValue(), QStringLiteral("later"));
    ASSERT_TRUE(page->copyControlReferenceV3(l->getId(), data));
    EXPECT_EQ(data->getCount(), 1);
    auto stored = ControlValues::leaf(ControlValues::control(data->item(1)));
    EXPECT_EQ(stored->getValue()->getValue().toString(), "later");
}

TEST_F(PageClipboardTest, APastedLeafGetsANewIdItsValuesAndItsExpressionAnew)
{
    auto l = leaf(0, 3, INonContainer::TypeLabel, 1, 5);
    ControlValues::put(ControlValues::leaf(l)->getValue(), QStringLiteral("Hello"));
    const QString expressionId = page->editExpression(l, l->getVisible(), false, "A = 1");
    ASSERT_FALSE(expressionId.isEmpty());
    ASSERT_TRUE(page->copyControlReferenceV3(l->getId(), data));
    auto lower = section(10);
    pasted = page->pasteControls(data, 2, 11);
    EXPECT_EQ(data->getCount(), 0);
    ASSERT_EQ(pasted->getCount(), 1);
    auto copy = pastedAt(0);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), l->getId());
    EXPECT_EQ(copy->getContainerId(), lower->getId());
    EXPECT_EQ(ControlValues::leaf(copy)->getValue()->getValue().toString(), "Hello");
    EXPECT_FLOAT_EQ(widthOf(copy), 5);
    const QString newId = copy->getVisible()->getExpressionId();
    ASSERT_FALSE(newId.isEmpty());
    EXPECT_NE(newId, expressionId);
    EXPECT_EQ(page->getExpressions()->item(newId)->getValue(), "A = 1");
}

TEST_F(PageClipboardTest, AnExpressionDeletedBeforeThePasteIsNotBound)
{
    auto l = leaf(0, 3);
    const QString expressionId = page->editExpression(l, l->getVisible(), false, "A = 1");
    page->copyControlReferenceV3(l->getId(), data);
    page->getExpressions()->remove(expressionId);
    pasted = page->pasteControls(data, 10, 3);
    ASSERT_TRUE(pastedAt(0));
    EXPECT_EQ(pastedAt(0)->getVisible()->getExpressionId(), QString());
}

TEST_F(PageClipboardTest, ALeafPastedOntoARowGivesTheRowItsFont)
{
    auto big = leaf(0, 3);
    ASSERT_TRUE(page->fontSizeBeforeChange(big->getId(), 2));
    auto small = leaf(20, 6);
    ASSERT_TRUE(small);
    page->copyControlReferenceV3(big->getId(), data);
    pasted = page->pasteControls(data, 10, 6);
    ASSERT_TRUE(pastedAt(0));
    auto row = page->getLines()->findLineWhichOwnsControl(small);
    EXPECT_EQ(row->getFontSize(), 2);
    EXPECT_EQ(small->getFontSize()->getValue().toLong(), 2);
}

TEST_F(PageClipboardTest, APastedSectionBringsItsSubtreeInOrder)
{
    auto a = leaf(0, 3);
    auto b = leaf(8, 5);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(page->copyControlReferenceV3(upper->getId(), data));
    pasted = page->pasteControls(data, 17, 12);
    ASSERT_EQ(pasted->getCount(), 3);
    auto newSection = pastedAt(0);
    EXPECT_FLOAT_EQ(topOf(newSection), 12);
    EXPECT_FLOAT_EQ(heightOf(newSection), 6);
    auto first = pastedAt(1);
    auto second = pastedAt(2);
    EXPECT_EQ(first->getContainerId(), newSection->getId());
    EXPECT_FLOAT_EQ(topOf(first), 1);
    EXPECT_FLOAT_EQ(topOf(second), 3);
    EXPECT_FLOAT_EQ(leftOf(second), 8);
    auto node = page->getControls()->item(newSection->getId());
    EXPECT_EQ(node->getFirstChildKey(), first->getId());
    EXPECT_EQ(node->getLastChildKey(), second->getId());
    EXPECT_EQ(data->getCount(), 0);
}
