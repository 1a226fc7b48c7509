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
    explicit InstalledEditor(std::shared_ptr<RecordingEditor> editor)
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
