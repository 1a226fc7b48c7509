#include "PageTestSupport.h"

#include "IPageExpressionBuilder.h"
#include "IPageExpressionEvaluator.h"
#include "IPageExpressionServices.h"
#include "Notifier.h"
#include "clsCollectionObjects.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsStringList.h"
#include "clsTree.h"

#include <optional>

namespace {
// Texts containing "bad" fail the check; every "Sum(" counts as an aggregation call.
struct FakeEvaluator : IPageExpressionEvaluator {
    void setTemplatePage(clsTemplatePage* page) override { this->page = page; }
    void setControl(const std::shared_ptr<IGeneralControl>&) override {}
    void setProperty(const std::shared_ptr<IProperty>&) override {}
    std::shared_ptr<clsCollectionObjects> getExtraData() override { return extra; }
    void setMayUseAggregationFunctions(bool v) override { aggregation = v; }
    void setMayUseLateEvaluationFunctions(bool v) override { late = v; }
    std::shared_ptr<clsStringList> getDataFieldsUsed() override { return used; }
    qint16 getNumOfAggregationFunctions() override { return aggregations; }

    bool check(const QString& text)
    {
        used = std::make_shared<clsStringList>();
        used->add(text.trimmed());
        aggregations = static_cast<qint16>(text.count(QStringLiteral("Sum(")));
        return !text.contains(QStringLiteral("bad"));
    }

    clsTemplatePage* page = nullptr;
    std::shared_ptr<clsCollectionObjects> extra = std::make_shared<clsCollectionObjects>();
    std::shared_ptr<clsStringList> used = std::make_shared<clsStringList>();
    qint16 aggregations = 0;
    bool aggregation = false;
    bool late = false;
};

// The dialog confirms the scripted text, or is cancelled when there is none.
struct FakeBuilder : IPageExpressionBuilder {
    void init(const std::shared_ptr<IPageExpressionEvaluator>& evaluator, const std::shared_ptr<clsDataFields>&,
              const QString& text, bool show) override
    {
        this->evaluator = std::static_pointer_cast<FakeEvaluator>(evaluator);
        value = text;
        this->evaluator->check(text);
        if (show && dialogAnswer && this->evaluator->check(*dialogAnswer))
            value = *dialogAnswer;
    }
    QString getExpressionValue() override { return value; }
    bool evaluateExpressionValue(const QString& text) override { return evaluator->check(text); }

    std::shared_ptr<FakeEvaluator> evaluator;
    std::optional<QString> dialogAnswer;
    QString value;
};

struct FakeServices : IPageExpressionServices {
    std::shared_ptr<IPageExpressionEvaluator> newEvaluator() override
    {
        lastEvaluator = std::make_shared<FakeEvaluator>();
        return lastEvaluator;
    }
    std::shared_ptr<IPageExpressionBuilder> newBuilder() override
    {
        auto builder = std::make_shared<FakeBuilder>();
        builder->dialogAnswer = dialogAnswer;
        return builder;
    }
    std::optional<QString> dialogAnswer;
    std::shared_ptr<FakeEvaluator> lastEvaluator;
};
}

class PageExpressionBinderTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->setExpressionServices(services);
        root();
        section(2);
        label = leaf(0, 3);
        visible = label->getVisible();
    }
    QString edit(const QString& text) { return page->editExpression(label, visible, false, text); }
    QString dialog(std::optional<QString> answer)
    {
        services->dialogAnswer = std::move(answer);
        return page->editExpression(label, visible, true, QString());
    }

    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    std::shared_ptr<IGeneralControl> label;
    std::shared_ptr<IProperty> visible;
    ScopedRecordingNotifier shown;
};

TEST_F(PageExpressionBinderTest, ACreatedExpressionIsBoundInAllFourPlaces)
{
    const QString id = edit("Sum(Price) > 1");
    ASSERT_TRUE(id.startsWith('D'));
    const QString key = label->getId() + ".visible";
    auto expression = page->getExpressions()->item(id);
    ASSERT_TRUE(expression);
    EXPECT_EQ(visible->getExpressionId(), id);
    EXPECT_EQ(page->getControlsPropertiesExpressions()->item(key), id);
    EXPECT_EQ(expression->getControlsProperties()->item(0), key);
    EXPECT_EQ(page->getControlsExpressions()->keyAt(0), label->getId());
    EXPECT_EQ(expression->getNumOfAggregationFunctions(), 1);
    EXPECT_EQ(expression->getDataFieldsUsed()->item(0), "Sum(Price) > 1");
    EXPECT_EQ(services->lastEvaluator->extra->item(QStringLiteral("Controls")), page->getControls());
}

TEST_F(PageExpressionBinderTest, CancelKeepsWhatWasThere)
{
    EXPECT_EQ(dialog(std::nullopt), QString());
    EXPECT_EQ(page->getExpressions()->getCount(), 0);
    const QString id = dialog(QStringLiteral("A = 1"));
    EXPECT_EQ(dialog(std::nullopt), id);
    EXPECT_EQ(page->getExpressions()->item(id)->getValue(), "A = 1");
}

TEST_F(PageExpressionBinderTest, ConfirmingAnEmptyTextUnbindsAndRemoves)
{
    const QString id = dialog(QStringLiteral("A = 1"));
    EXPECT_EQ(dialog(QString()), QString());
    EXPECT_EQ(page->getExpressions()->item(id), nullptr);
    EXPECT_EQ(visible->getExpressionId(), QString());
    EXPECT_FALSE(page->getControlsPropertiesExpressions()->exists(label->getId() + ".visible"));
    EXPECT_EQ(page->getControlsExpressions()->getCount(), 1) << "the control index is only added to";
    EXPECT_TRUE(shown->shown.isEmpty());
}

TEST_F(PageExpressionBinderTest, AnInvalidSilentTextCreatesNothing)
{
    EXPECT_EQ(edit("bad"), QString());
    EXPECT_EQ(page->getExpressions()->getCount(), 0);
}

TEST_F(PageExpressionBinderTest, AnInvalidSilentTextKeepsTheBinding)
{
    const QString id = edit("A = 1");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(edit("bad"), id);
    auto expression = page->getExpressions()->item(id);
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->getValue(), "A = 1");
    EXPECT_EQ(expression->getDataFieldsUsed()->item(0), "A = 1") << "the refused check records nothing";
    EXPECT_EQ(visible->getExpressionId(), id);
    EXPECT_EQ(page->getControlsPropertiesExpressions()->item(label->getId() + ".visible"), id);
    EXPECT_TRUE(shown->shown.isEmpty());
}

TEST_F(PageExpressionBinderTest, SpacesOnlyFailOnAnUnboundPropertyAndKeepABoundText)
{
    EXPECT_EQ(edit("   "), QString());
    ASSERT_EQ(shown->shown.size(), 1);
    EXPECT_EQ(shown->shown[0].text, "t64");
    EXPECT_EQ(shown->shown[0].title, "t28");
    EXPECT_EQ(shown->shown[0].icon, Notifier::Icon::Critical);
    const QString id = edit("A = 1");
    EXPECT_EQ(edit("   "), id);
    EXPECT_EQ(page->getExpressions()->item(id)->getValue(), "A = 1");
}

TEST_F(PageExpressionBinderTest, PermissionsFollowTheControlAndTheProperty)
{
    edit("1");
    EXPECT_FALSE(services->lastEvaluator->aggregation);
    EXPECT_TRUE(services->lastEvaluator->late);
    page->editExpression(label, label->getRuntimeUse(), false, "1");
    EXPECT_FALSE(services->lastEvaluator->late);
    auto box = leaf(10, 3, INonContainer::TypeAggregationDataTextBox);
    ASSERT_TRUE(box);
    page->editExpression(box, box->getVisible(), false, "1");
    EXPECT_TRUE(services->lastEvaluator->aggregation);
}

TEST_F(PageExpressionBinderTest, ASecondExpressionForAnIndexedPropertyFails)
{
    const QString id = edit("A = 1");
    visible->setExpressionId(QString());
    EXPECT_EQ(edit("B = 2"), QString());
    EXPECT_EQ(page->getExpressions()->getCount(), 1);
    EXPECT_EQ(page->getControlsPropertiesExpressions()->item(label->getId() + ".visible"), id);
    EXPECT_EQ(shown->shown.size(), 1);
}

TEST_F(PageExpressionBinderTest, RemovingAnExpressionOfADeletedControlFails)
{
    const QString id = edit("A = 1");
    auto expression = page->getExpressions()->item(id);
    page->getControlsExpressions()->resetFind();
    // Taken out of the tree without the page's clean-up, as a stale binding would be.
    page->getControls()->setDispatchEvents(false);
    page->deleteControl(label->getId());
    EXPECT_FALSE(page->removeExpression(expression));
    EXPECT_TRUE(page->getExpressions()->item(id));
}

TEST_F(PageExpressionBinderTest, WithoutServicesAnEditFailsVisibly)
{
    page->setExpressionServices(nullptr);
    EXPECT_EQ(edit("A = 1"), QString());
    EXPECT_EQ(shown->shown.size(), 1);
}

TEST_F(PageTest, DeletingOneControlOfASharedExpressionLeavesItToTheOthers)
{
    root();
    section(2);
    auto gone = leaf(0, 3);
    auto kept = leaf(10, 3);
    ASSERT_TRUE(gone && kept);
    auto shared = page->createExpression(gone, gone->getVisible(), "1 = 1", 1);
    ASSERT_TRUE(shared);
    // Bound to the second control in all four places, as a file binds it.
    const QString keptKey = kept->getId() + ".visible";
    shared->getControlsProperties()->add(keptKey);
    page->getControlsPropertiesExpressions()->add(shared->getId(), keptKey, false, false);
    page->getControlsExpressions()->add(kept->getId(), shared->getId());
    kept->getVisible()->setExpressionId(shared->getId());

    ASSERT_TRUE(page->deleteControl(gone->getId()));
    ASSERT_EQ(page->getExpressions()->item(shared->getId()), shared);
    ASSERT_EQ(shared->getControlsProperties()->getCount(), 1);
    EXPECT_EQ(shared->getControlsProperties()->item(0), keptKey);
    EXPECT_FALSE(page->getControlsPropertiesExpressions()->exists(gone->getId() + ".visible"));
    EXPECT_EQ(page->getControlsPropertiesExpressions()->item(keptKey), shared->getId());
    EXPECT_TRUE(page->removeExpression(shared)) << "no dead binding stands in the way";
    EXPECT_EQ(kept->getVisible()->getExpressionId(), QString());
}
