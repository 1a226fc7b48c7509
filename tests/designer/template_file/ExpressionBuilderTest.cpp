#include "TemplateFixture.h"

#include "ExpressionServices.h"
#include "Notifier.h"
#include "PageExpressionBuilder.h"
#include "PageExpressionEvaluator.h"

namespace {
// Stands for the dialog the windows install: records that the whole edit came to it.
class RecordingEditor : public IPageExpressionBuilder {
public:
    void init(const std::shared_ptr<IPageExpressionEvaluator>&, const std::shared_ptr<clsDataFields>&,
              const QString& vsExpressionValue, bool vbShowExpression) override
    {
        shown = vbShowExpression;
        initial = vsExpressionValue;
    }
    QString getExpressionValue() override { return QStringLiteral("from the dialog"); }
    bool evaluateExpressionValue(const QString&) override { return true; }

    bool shown = false;
    QString initial;
};

struct InstalledEditor {
    explicit InstalledEditor(std::shared_ptr<IPageExpressionBuilder> editor)
    {
        PageExpressionBuilder::installEditor([editor] { return editor; });
    }
    ~InstalledEditor() { PageExpressionBuilder::installEditor({}); }
};
}

TEST_F(TemplateTest, APageChecksExpressionsSilentlyWithoutADialogAndShowsOnlyThroughOne)
{
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    page->setExpressionServices(std::make_shared<ExpressionServices>());
    ScopedRecordingNotifier shown;
    EXPECT_FALSE(page->editExpression(label, label->getVisible(), false, QStringLiteral("1 = 1")).isEmpty());
    EXPECT_TRUE(shown->shown.isEmpty());

    EXPECT_TRUE(page->editExpression(label, label->getFontColor(), true, QString()).isEmpty());
    EXPECT_EQ(shown->shown.size(), 1) << "no dialog installed: the user is told the edit failed";

    auto editor = std::make_shared<RecordingEditor>();
    InstalledEditor installed(editor);
    EXPECT_FALSE(page->editExpression(label, label->getFontColor(), true, QString()).isEmpty());
    EXPECT_TRUE(editor->shown);
    EXPECT_EQ(page->getExpressions()->item(label->getFontColor()->getExpressionId())->getValue(),
              QStringLiteral("from the dialog"));
}

TEST(PageExpressionBuilder, ShowingTheEditorTakesTheInstalledDialog)
{
    PageExpressionBuilder builder;
    EXPECT_EQ(errorOf([&] { builder.init(std::make_shared<PageExpressionEvaluator>(), nullptr, QString(), true); }),
              VbError::ObjectVariableNotSet)
        << "no dialog installed";

    auto editor = std::make_shared<RecordingEditor>();
    InstalledEditor installed(editor);
    builder.init(std::make_shared<PageExpressionEvaluator>(), nullptr, QStringLiteral("x"), true);
    EXPECT_TRUE(editor->shown);
    EXPECT_EQ(editor->initial, QStringLiteral("x"));
    EXPECT_EQ(builder.getExpressionValue(), QStringLiteral("from the dialog"));
}

TEST(PageExpressionBuilder, WithoutAnEvaluatorNothingIsChecked)
{
    PageExpressionBuilder builder;
    EXPECT_EQ(errorOf([&] { builder.init(nullptr, nullptr, QString(), false); }), VbError::ObjectVariableNotSet);
}

namespace {
// Stands for a dialog in which the user tries a text that fails its check and then cancels:
// the dialog answers the text it opened with.
class CancelledEditor : public IPageExpressionBuilder {
public:
    void init(const std::shared_ptr<IPageExpressionEvaluator>& voEvaluator, const std::shared_ptr<clsDataFields>&,
              const QString& vsExpressionValue, bool) override
    {
        initial = vsExpressionValue;
        auto evaluator = std::dynamic_pointer_cast<PageExpressionEvaluator>(voEvaluator);
        ASSERT_TRUE(evaluator);
        EXPECT_TRUE(evaluator->evaluateAtDesignTime(initial));
        EXPECT_FALSE(evaluator->evaluateAtDesignTime(QStringLiteral("Name + 1"))) << "a text is no number";
    }
    QString getExpressionValue() override { return initial; }
    bool evaluateExpressionValue(const QString&) override { return false; }

    QString initial;
};
}

TEST_F(TemplateTest, ACancelledEditLeavesTheExpressionAndTheFieldsItReads)
{
    page->getDataFields()->add(QStringLiteral("Total"), 5, Variant(1.0), 10);
    page->getDataFields()->add(QStringLiteral("Name"), 8, Variant(QString()), 10);
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    page->setExpressionServices(std::make_shared<ExpressionServices>());
    ScopedRecordingNotifier shown;
    const QString id = page->editExpression(label, label->getFontColor(), false, QStringLiteral("Total * 2"));
    ASSERT_FALSE(id.isEmpty());

    InstalledEditor installed(std::make_shared<CancelledEditor>());
    EXPECT_EQ(page->editExpression(label, label->getFontColor(), true, QString()), id);
    auto expression = page->getExpressions()->item(id);
    EXPECT_EQ(expression->getValue(), QStringLiteral("Total * 2"));
    ASSERT_EQ(expression->getDataFieldsUsed()->getCount(), 1);
    EXPECT_EQ(expression->getDataFieldsUsed()->item(0), QStringLiteral("Total"));
    // So the file still declares the field the text reads.
    ASSERT_TRUE(save());
    auto doc = saved();
    EXPECT_EQ(attr(select(doc.document_element(), "dataFields/dataField"), "suppliedName"), QStringLiteral("Total"));
    EXPECT_TRUE(shown->shown.isEmpty());
}
