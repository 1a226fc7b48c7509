#include "Notifier.h"
#include "NumberedLanguage.h"
#include "RaisedError.h"
#include "clsEventParser.h"
#include "clsExpressionBuilder.h"
#include "clsMultiLanguageSupport.h"
#include "frmExpressionBuilder.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Accepts every text without "bad" in it and counts what it was asked.
class StubEvaluator : public IExpressionEvaluator {
public:
    bool evaluateAtDesignTime(const QString& text) override
    {
        checked << text;
        return !text.contains(QLatin1String("bad"));
    }
    void addListenerParser(IListenerParser*) override {}
    std::shared_ptr<clsKeyValueList> getConstants() override
    {
        auto list = std::make_shared<clsKeyValueList>();
        list->add(QStringLiteral("COLOR_RED"), QStringLiteral("Long"));
        return list;
    }
    QStringList checked;
};

frmExpressionBuilder* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<frmExpressionBuilder*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

template <class W>
W* child(QWidget* dialog, const QString& name)
{
    return dialog->findChild<W*>(name);
}

QStringList entries(const std::shared_ptr<clsKeyValueList>& list)
{
    QStringList out;
    for (qint32 i = 0; list && i < list->getCount(); ++i)
        out << list->keyAt(i) + QLatin1Char('=') + list->valueAt(i);
    return out;
}

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installNumberedLanguage();

        builder.emplace(std::make_unique<frmExpressionBuilder>());
        fields->add(QStringLiteral("total"), 5, Variant(1.0), 0);
        fields->add(QStringLiteral("name"), 8, Variant(QStringLiteral("n")), 0);
        fields->add(QStringLiteral("amount"), 5, Variant(2.0), 0);
        fields->add(QStringLiteral("paid"), 11, Variant(true), 0);
    }
    void TearDown() override
    {
        builder.reset();
        clsMultiLanguageSupport::releaseProcessWide();
    }

    // Shows the editor; drive runs inside its modal loop.
    void showWith(const QString& text, std::function<void(frmExpressionBuilder*)> drive)
    {
        QTimer::singleShot(0, [&] {
            frmExpressionBuilder* dialog = openDialog();
            ASSERT_TRUE(dialog);
            drive(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        builder->init(evaluator, fields, text, true);
    }

    QTextEdit* editorOf(frmExpressionBuilder* dialog) { return dialog->rtbEditor(); }

    std::shared_ptr<StubEvaluator> evaluator = std::make_shared<StubEvaluator>();
    std::shared_ptr<clsDataFields> fields = std::make_shared<clsDataFields>();
    std::optional<clsExpressionBuilder> builder;
};

TEST_F(BuilderTest, CatalogueShape)
{
    builder->init(evaluator, fields, QString(), false);
    EXPECT_EQ(entries(builder->getSources()), (QStringList{"0=t88", "1=t31", "2=t89", "3=t90"}));
    EXPECT_EQ(entries(builder->getGroupsForSource(0)), (QStringList{"2=t96", "0=t103", "1=t102", "3=t99"}));
    EXPECT_EQ(entries(builder->getGroupsForSource(3)), (QStringList{"14=t104", "15=t105"}));
    EXPECT_FALSE(builder->getGroupsForSource(4));
    EXPECT_FALSE(builder->getItemsForGroup(17));
    EXPECT_FALSE(builder->getItemsForGroup(-1));
    EXPECT_EQ(entries(builder->getItemsForGroup(15)), (QStringList{"62=+", "63=-", "64=*", "65=/", "650=MOD"}));
    qint32 fixed = 0;
    for (qint32 g = 0; g < clsExpressionBuilder::groupCount; ++g)
        if (g != 4 && g != 5 && g != 6 && g != 16)
            fixed += builder->getItemsForGroup(g)->getCount();
    EXPECT_EQ(fixed, 81);
}

TEST_F(BuilderTest, DataFieldsByTypeUnderTheirPositions)
{
    builder->init(evaluator, fields, QString(), false);
    EXPECT_EQ(entries(builder->getItemsForGroup(5)), (QStringList{"3=amount", "1=total"}));
    EXPECT_EQ(entries(builder->getItemsForGroup(6)), (QStringList{"2=name"}));
    EXPECT_EQ(entries(builder->getItemsForGroup(16)), (QStringList{"4=paid"}));
    EXPECT_TRUE(entries(builder->getItemsForGroup(4)).isEmpty());

    clsExpressionBuilder bare(std::make_unique<frmExpressionBuilder>());
    bare.init(evaluator, nullptr, QString(), false);
    for (qint32 g : {4, 5, 6, 16})
        EXPECT_EQ(bare.getItemsForGroup(g)->getCount(), 0);
}

TEST_F(BuilderTest, NoViewIsObjectNotSet)
{
    try {
        clsExpressionBuilder viewless(nullptr);
        FAIL() << "a model without a view";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, 91);
    }
}

TEST_F(BuilderTest, ItemsInsertTheirTextAndFunctionsDescribeThemselves)
{
    builder->init(evaluator, fields, QStringLiteral("x"), false);
    QTextEdit* editor = nullptr;
    QPlainTextEdit* info = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<frmExpressionBuilder*>(w); dialog && dialog->getExpressionBuilder() == &*builder) {
            editor = dialog->rtbEditor();
            info = child<QPlainTextEdit>(dialog, QStringLiteral("txtDisplayInfo"));
        }
    ASSERT_TRUE(editor && info);

    builder->itemSelected(2, 10, 31);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("xIIf_(condition,true,false)"));
    EXPECT_EQ(info->toPlainText(), QStringLiteral("Function IIf_(condition,trueExpr,falseExpr)\n"));
    builder->itemSelected(2, 12, 37);
    EXPECT_EQ(info->toPlainText(), QStringLiteral("Function RowCount(LoopControlId) As Integer\nt113\n"));
    builder->itemSelected(0, 2, 255);
    EXPECT_TRUE(info->toPlainText().isEmpty());
    builder->itemSelected(1, 5, 3);
    builder->itemSelected(3, 15, 650);
    builder->symbolSelected(13);
    builder->symbolSelected(14);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("xIIf_(condition,true,false)RowCount()COLOR_REDamountMOD MOD "));
}

TEST_F(BuilderTest, CheckWithoutDialog)
{
    builder->init(evaluator, fields, QStringLiteral("start"), false);
    EXPECT_TRUE(evaluator->checked.isEmpty());
    EXPECT_FALSE(builder->evaluateExpressionValue(QStringLiteral("bad")));
    EXPECT_EQ(builder->getExpressionValue(), QStringLiteral("start"));
    EXPECT_TRUE(builder->evaluateExpressionValue(QStringLiteral("good")));
    EXPECT_EQ(builder->getExpressionValue(), QStringLiteral("good"));
}

TEST_F(BuilderTest, ATextATemplateFileCannotHoldIsInvalid)
{
    // A string literal the evaluator would take, holding a pasted control character.
    builder->init(evaluator, fields, QStringLiteral("start"), false);
    for (const QString& text : {QStringLiteral("\"a\x01\""), QStringLiteral("\"\uFFFE\"")})
        EXPECT_FALSE(builder->evaluateExpressionValue(text)) << text.toStdString();
    EXPECT_EQ(builder->getExpressionValue(), QStringLiteral("start"));
    EXPECT_TRUE(builder->evaluateExpressionValue(QStringLiteral("\"a\tb\"\n+ total")));
}

TEST_F(BuilderTest, OkOnAnInvalidTextWarnsAndStaysOpen)
{
    ScopedRecordingNotifier notifier;
    showWith(QStringLiteral("start"), [&](frmExpressionBuilder* dialog) {
        QTextEdit* editor = editorOf(dialog);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" bad"));
        auto* ok = child<QPushButton>(dialog, QStringLiteral("cmdOk"));
        ok->click();
        ok->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("start bad"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("t61"));
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("t28"));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(builder->getExpressionValue(), QStringLiteral("start"));
    EXPECT_EQ(evaluator->checked.first(), QStringLiteral("start")); // the initial text is checked first
}

TEST_F(BuilderTest, OkOnAValidTextKeepsItAndCloses)
{
    ScopedRecordingNotifier notifier;
    showWith(QString(), [&](frmExpressionBuilder* dialog) {
        QTest::keyClicks(editorOf(dialog), QStringLiteral("total+1"));
        child<QPushButton>(dialog, QStringLiteral("cmdOk"))->click();
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(builder->getExpressionValue(), QStringLiteral("total+1"));
}

TEST_F(BuilderTest, OkKeepsTheTextAsWritten)
{
    // A non-breaking space in a literal, typed or given, is no ordinary space.
    const QString nbsp(QChar::Nbsp);
    ScopedRecordingNotifier notifier;
    showWith(QStringLiteral("\"R$") + nbsp + QStringLiteral("\"\n+ total"), [&](frmExpressionBuilder* dialog) {
        QTextEdit* editor = editorOf(dialog);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" &") + nbsp);
        child<QPushButton>(dialog, QStringLiteral("cmdOk"))->click();
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(builder->getExpressionValue(),
              QStringLiteral("\"R$") + nbsp + QStringLiteral("\"\n+ total &") + nbsp);
}

TEST_F(BuilderTest, BrowsingTheListsInsertsAtTheCaret)
{
    showWith(QString(), [&](frmExpressionBuilder* dialog) {
        auto* sources = child<QListWidget>(dialog, QStringLiteral("lbSources"));
        auto* groups = child<QListWidget>(dialog, QStringLiteral("lbGroups"));
        auto* items = child<QListWidget>(dialog, QStringLiteral("lbGroupItems"));
        EXPECT_EQ(sources->count(), 4);
        EXPECT_TRUE(sources->isEnabled());
        EXPECT_FALSE(groups->isEnabled());
        EXPECT_FALSE(items->isEnabled());
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog->rtbEditor());

        const auto click = [](QListWidget* list, int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        click(sources, 3); // operators
        ASSERT_EQ(groups->count(), 2);
        click(groups, 1); // mathematical
        ASSERT_EQ(items->count(), 5);
        click(items, 2);
        click(items, 4);
        EXPECT_EQ(dialog->rtbEditor()->toPlainText(), QStringLiteral("*MOD"));
        click(sources, 0);
        EXPECT_EQ(items->count(), 0);
        EXPECT_TRUE(items->isEnabled());

        QTextCursor cursor = dialog->rtbEditor()->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        dialog->rtbEditor()->setTextCursor(cursor);
        child<QPushButton>(dialog, QStringLiteral("cmdSymbols0"))->click();
        EXPECT_EQ(dialog->rtbEditor()->toPlainText(), QStringLiteral("*+"));
        EXPECT_EQ(dialog->rtbEditor()->textCursor().position(), 2);
    });
}

TEST_F(BuilderTest, ClickingTheChosenSourceOrGroupAgainFillsTheNextListAfresh)
{
    showWith(QString(), [&](frmExpressionBuilder* dialog) {
        auto* sources = child<QListWidget>(dialog, QStringLiteral("lbSources"));
        auto* groups = child<QListWidget>(dialog, QStringLiteral("lbGroups"));
        auto* items = child<QListWidget>(dialog, QStringLiteral("lbGroupItems"));
        const auto click = [](QListWidget* list, int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        click(sources, 3); // operators
        click(groups, 1);  // mathematical
        click(items, 2);
        ASSERT_EQ(items->currentRow(), 2);
        click(groups, 1);
        EXPECT_EQ(items->count(), 5);
        EXPECT_EQ(items->currentRow(), -1) << "the items are filled again";

        click(sources, 3);
        EXPECT_EQ(groups->count(), 2);
        EXPECT_EQ(groups->currentRow(), -1) << "the groups are filled again";
        EXPECT_EQ(items->count(), 0);

        // The keyboard still chooses.
        groups->setFocus();
        groups->setCurrentRow(0);
        QTest::keyClick(groups, Qt::Key_Down);
        EXPECT_EQ(groups->currentRow(), 1);
        EXPECT_EQ(items->count(), 5);
        EXPECT_EQ(dialog->rtbEditor()->toPlainText(), QStringLiteral("*")) << "only the item click inserted";
    });
}

TEST_F(BuilderTest, DoubleClickInsertsOnceAndEnterInsertsTheCurrentItem)
{
    showWith(QString(), [&](frmExpressionBuilder* dialog) {
        auto* sources = child<QListWidget>(dialog, QStringLiteral("lbSources"));
        auto* groups = child<QListWidget>(dialog, QStringLiteral("lbGroups"));
        auto* items = child<QListWidget>(dialog, QStringLiteral("lbGroupItems"));
        sources->setCurrentRow(3); // operators
        groups->setCurrentRow(1);  // mathematical
        ASSERT_EQ(items->count(), 5);
        // What a mouse delivers for a double click on the second item.
        const QPointF at = items->visualItemRect(items->item(1)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, items->viewport()->mapToGlobal(at), Qt::LeftButton, held, {});
            QApplication::sendEvent(items->viewport(), &event);
        }
        EXPECT_EQ(dialog->rtbEditor()->toPlainText(), QStringLiteral("-"));
        items->setCurrentRow(2);
        QTest::keyClick(items, Qt::Key_Return);
        EXPECT_EQ(dialog->rtbEditor()->toPlainText(), QStringLiteral("-*"));
        EXPECT_TRUE(dialog->isVisible()) << "Enter in a list presses no button";
    });
}

TEST_F(BuilderTest, GroupAndItemListsShowWholeEntriesOnly)
{
    showWith(QString(), [&](frmExpressionBuilder* dialog) {
        auto* sources = child<QListWidget>(dialog, QStringLiteral("lbSources"));
        EXPECT_EQ(sources->height(), 80) << "the source list keeps the 1200 twips it is given";
        sources->setCurrentRow(2); // functions: more groups than the list shows
        child<QListWidget>(dialog, QStringLiteral("lbGroups"))->setCurrentRow(6);
        for (const char* name : {"lbGroups", "lbGroupItems"}) {
            auto* list = child<QListWidget>(dialog, QLatin1String(name));
            const int entry = list->sizeHintForRow(0);
            const int inside = list->height() - 2 * list->frameWidth();
            ASSERT_GT(entry, 0) << name;
            EXPECT_EQ(inside % entry, 0) << name << ": no entry cut at the bottom";
            EXPECT_LE(list->height(), 80) << name;
            EXPECT_GT(list->height(), 80 - entry) << name;
        }
    });
}

TEST_F(BuilderTest, DialogLayoutInTwips)
{
    builder->init(evaluator, fields, QString(), false);
    frmExpressionBuilder* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frmExpressionBuilder*>(w); d && d->getExpressionBuilder() == &*builder)
            dialog = d;
    ASSERT_TRUE(dialog);
    const auto at = [&](const char* name) { return dialog->findChild<QWidget*>(QLatin1String(name))->geometry(); };
    // 15 twips to the pixel: a client area of 6820 by 5220.
    EXPECT_EQ(dialog->size(), QSize(455, 348));
    EXPECT_EQ(at("rtbEditor"), QRect(5, 5, 444, 64));
    EXPECT_EQ(at("cmdSymbols0").topLeft(), QPoint(5, 76));
    EXPECT_EQ(at("cmdSymbols12").right() + 1, 447); // the row ends at 6700
    EXPECT_EQ(at("lbGroups").topLeft(), QPoint(122, 100));
    EXPECT_EQ(at("txtDisplayInfo").top(), 187);
    EXPECT_EQ(at("rtbOutput").top(), 247);
    EXPECT_EQ(at("cmdOk").topLeft(), QPoint(330, 318));
    EXPECT_EQ(at("cmdCancel").topLeft(), QPoint(392, 318));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("t51"));
}

} // namespace

namespace {

TEST_F(BuilderTest, ParserMessagesGoToTheOutputBox)
{
    builder->init(evaluator, fields, QString(), false);
    auto message = std::make_shared<clsEventParser>();
    message->init(3, nullptr, QStringLiteral("hello"));
    EXPECT_EQ(message->getEventType(), 3);
    EXPECT_EQ(static_cast<IEvent&>(*message).getSource(), nullptr);
    builder->newOutputMessage(message);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = dynamic_cast<frmExpressionBuilder*>(w); d && d->getExpressionBuilder() == &*builder) {
            EXPECT_TRUE(d->rtbOutput()->toPlainText().startsWith(QStringLiteral("hello::>")));
        }
    }
}

} // namespace
