#include "ErrorOf.h"
#include "ExpressionEvalFunctions.h"
#include "ScriptEngine.h"
#include "clsContainer.h"
#include "clsDataTextBoxControl.h"
#include "clsLoopContainer.h"
#include "clsTree.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsDataTextBoxControl> box(const QString& id, const Variant& value)
{
    auto control = std::make_shared<clsDataTextBoxControl>();
    control->setId(id);
    if (!value.isEmpty())
        control->getValue()->setValue(value, true);
    return control;
}

class FunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        functions->moExtraData = std::make_shared<ExtraData>();
        functions->moPreviousResults = std::make_shared<clsArrayDouble>();
        functions->moPreviousResults->redim(1);
        functions->moNumberOfValues = std::make_shared<clsArrayInteger>();
        functions->moNumberOfValues->redim(1);
        functions->moDataFields = std::make_shared<clsDataFields>();
        engine.addObject(QStringLiteral("oFunctions"), functions, true);
    }

    // A control tree: root section, a loop section "L" with rows of one box "V" each, and
    // a box "B" outside the loop.
    void buildTree(const QList<Variant>& rowValues)
    {
        auto tree = std::make_shared<clsTree>();
        auto root = std::make_shared<clsContainer>();
        root->setId(QStringLiteral("R"));
        tree->addNode(root, QStringLiteral("R"), {}, 4);
        auto loop = std::make_shared<clsLoopContainer>();
        loop->setId(QStringLiteral("L"));
        tree->addNode(loop, QStringLiteral("L"), QStringLiteral("R"), 4);
        tree->addNode(box(QStringLiteral("B"), Variant(qint32(7))), QStringLiteral("B"), QStringLiteral("R"), 4);
        tree->addNode(box(QStringLiteral("N"), Variant()), QStringLiteral("N"), QStringLiteral("R"), 4);
        qint32 number = 0;
        for (const Variant& v : rowValues) {
            auto row = std::make_shared<clsTree>();
            row->addNode(box(QStringLiteral("V"), v), QStringLiteral("V"), {}, 4);
            loop->getRows()->add(row, QString::number(++number));
        }
        functions->moExtraData->add(tree, QStringLiteral("Controls"));
    }

    Variant run(const char* text) { return engine.evaluate(QString::fromUtf8(text)); }

    std::shared_ptr<ExpressionEvalFunctions> functions = std::make_shared<ExpressionEvalFunctions>();
    ScriptEngine engine;
};

TEST_F(FunctionsTest, RunningAggregatesPerSlot)
{
    EXPECT_EQ(run("sum(0,2)").toDouble(), 2);
    EXPECT_EQ(run("sum(0,3)").toDouble(), 5);
    EXPECT_EQ(run("sum(0,5)").toDouble(), 10);
    EXPECT_EQ(run("avg(1,2)").toDouble(), 2);
    EXPECT_EQ(run("avg(1,3)").toDouble(), 2.5);
    EXPECT_NEAR(run("AVG(1,5)").toDouble(), 10.0 / 3, 1e-12);
    EXPECT_EQ(functions->moPreviousResults->getItem(1), 10);
    EXPECT_EQ(functions->moNumberOfValues->getItem(1), 3);
    EXPECT_EQ(errorOf([&] { run("sum(2,1)"); }), VbError::SubscriptOutOfRange);
    functions->moNumberOfValues->setItem(1, 32767);
    EXPECT_EQ(errorOf([&] { run("avg(1,1)"); }), VbError::Overflow);
}

TEST_F(FunctionsTest, ARunningSumBeyondTheDoubleRangeOverflowsAndKeepsTheSlot)
{
    for (const char* text : {"sum(0,1E308)", "avg(1,1E308)"})
        EXPECT_NO_THROW(run(text)) << text;
    for (const char* text : {"sum(0,1E308)", "avg(1,1E308)", "sum(0,-1E308) + sum(0,-1E308) + sum(0,-1E308)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(errorOf([&] { run(text); }), VbError::Overflow);
    }
    EXPECT_EQ(functions->moPreviousResults->getItem(0), -1E308);
    EXPECT_EQ(functions->moPreviousResults->getItem(1), 1E308);
    EXPECT_EQ(functions->moNumberOfValues->getItem(1), 1);
}

TEST_F(FunctionsTest, ExtremesAnswerZeroWhenNotBeaten)
{
    EXPECT_EQ(run("max(0,5)").toDouble(), 5);
    EXPECT_EQ(run("max(0,3)").toDouble(), 0);
    EXPECT_EQ(functions->moPreviousResults->getItem(0), 5);
    EXPECT_EQ(run("min(1,4)").toDouble(), 0);
    EXPECT_EQ(run("min(1,-1)").toDouble(), -1);
}

TEST_F(FunctionsTest, PageAndRowNumbers)
{
    EXPECT_EQ(run("pageNumber()").toLong(), -1);
    EXPECT_EQ(run("pageCount()").toLong(), -1);
    EXPECT_TRUE(run("lastPage()").toBool());
    EXPECT_EQ(run("rowCount()").toLong(), 0);
    EXPECT_EQ(run("rowNumber()").toLong(), -1);
    functions->moExtraData->add(qint32(2), QStringLiteral("pageNumber"));
    functions->moExtraData->add(qint32(3), QStringLiteral("pageCount"));
    functions->moExtraData->add(qint32(9), QStringLiteral("rowNumber"));
    EXPECT_FALSE(run("lastPage()").toBool());
    EXPECT_EQ(run("rowNumber()").toLong(), 9);
    buildTree({Variant(qint32(1)), Variant(qint32(2)), Variant(qint32(3))});
    EXPECT_EQ(run("rowCount(\"L\")").toLong(), 3);
    EXPECT_EQ(run("rowNumber(\"L\")").toLong(), 3);
    EXPECT_EQ(run("rowCount(\"B\")").toLong(), 0);
    EXPECT_EQ(run("rowNumber(\"nosuch\")").toLong(), -1);
}

TEST_F(FunctionsTest, FormattingAndImmediateIf)
{
    EXPECT_EQ(run("FStr(1234.5)").toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(run("FStr(3, \"000\")").toString(), QStringLiteral("003"));
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"IIf_(1 > 2, \"a\", \"b\")", "b"},
        {"IIf_(2 > 1, \"a\", \"b\")", "a"},
        {"IIf_(Null, \"a\", \"b\")", "b"}, // a field without value is no true condition
        {"IIf_(Null = 1, \"a\", \"b\")", "b"},
        {"IIf_(Empty, \"a\", \"b\")", "b"},
        {"IIf_(\"True\", \"a\", \"b\")", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.text).toString(), QString::fromLatin1(c.result)) << c.text;
    EXPECT_EQ(errorOf([&] { run("IIf_(\"maybe\", 1, 2)"); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { run("IIf_(1, 2)"); }), VbError::WrongNumberOfArguments);
    EXPECT_TRUE(run("setControlTop(1.5)").toBool());
    EXPECT_EQ(run("rowNumberFixed()").toLong(), 1);
}

TEST_F(FunctionsTest, ArithmeticOnTheCurrentValue)
{
    functions->moControlBeingEvaluated = box(QStringLiteral("C"), Variant(qint32(10)));
    EXPECT_EQ(run("calculateNewValueFromCurrentValue(\"-\", False, 4)").toLong(), 6);
    EXPECT_EQ(run("calculateNewValueFromCurrentValue(\"-\", True, 4)").toLong(), -6);
    EXPECT_EQ(run("calculateNewValueFromCurrentValue(\"mod\", False, 4)").toLong(), 2);
    EXPECT_EQ(run("calculateNewValueFromCurrentValue(\"/\", False, 4)").toDouble(), 2.5);
    try {
        run("calculateNewValueFromCurrentValue(\"%\", False, 4)");
        FAIL();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, ExpressionEvalFunctions::InvalidOperator);
        EXPECT_EQ(e.source, QStringLiteral("ExpressionEvalFunctions.calculateNewValueFromCurrentValue()"));
        EXPECT_EQ(e.description, QStringLiteral("Operator '%' is invalid."));
    }
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"/\", False, 0)"); }), VbError::DivisionByZero);
    // An invalid operator is that error, whatever the control holds.
    functions->moControlBeingEvaluated = box(QStringLiteral("C"), Variant());
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"+\", False, 1)"); }), interfaceError(5003));
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"%\", False, 1)"); }),
              ExpressionEvalFunctions::InvalidOperator);
    functions->moControlBeingEvaluated = std::make_shared<clsContainer>();
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"+\", False, 1)"); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"%\", False, 1)"); }),
              ExpressionEvalFunctions::InvalidOperator);
    functions->moControlBeingEvaluated = nullptr;
    EXPECT_EQ(errorOf([&] { run("calculateNewValueFromCurrentValue(\"+\", False, 1)"); }), VbError::ObjectVariableNotSet);
}

TEST_F(FunctionsTest, ValueOfAnotherControl)
{
    buildTree({});
    EXPECT_EQ(run("getValueOfControl(\"B\", False, 0)").toLong(), 7);
    EXPECT_EQ(run("getValueOfControl(\"N\", True, \"none\")").toString(), QStringLiteral("none"));
    try {
        run("getValueOfControl(\"X\", True, 0)");
        FAIL();
    } catch (const RaisedError& e) {
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("ExpressionEvalFunctions.getValueOfControl()::\r\nControlID=X\r\n")))
            << e.description.toStdString();
    }
}

TEST_F(FunctionsTest, CountRowsWithValue)
{
    buildTree({Variant(QStringLiteral("xaby")), Variant(QStringLiteral("ab")), Variant(QStringLiteral("c")), Variant()});
    EXPECT_EQ(run("countRowsWithValue(\"L\", \"V\", \"AB\", True)").toLong(), 2);
    EXPECT_EQ(run("countRowsWithValue(\"L\", \"V\", \"ab\")").toLong(), 1);
    EXPECT_EQ(run("countRowsWithValue(\"L\", \"W\", \"ab\")").toLong(), 0);
    EXPECT_EQ(run("countRowsWithValue(\"\", \"V\", \"ab\")").toLong(), 0);
    EXPECT_EQ(run("countRowsWithValue(\"nosuch\", \"V\", \"ab\")").toLong(), -1);
}

TEST_F(FunctionsTest, ValuesOfDataFields)
{
    functions->moDataFields->add(QStringLiteral("price"), 5, Variant(2.5), 0);
    functions->moDataFields->add(QStringLiteral("empty"), 5, Variant::null(), 0);
    EXPECT_EQ(run("getValueForVariable(\" price \")").toDouble(), 2.5);
    EXPECT_TRUE(run("getValueForVariable(\"nosuch\")").isNull());
    EXPECT_TRUE(run("getValueForVariableIfValueDef(\"empty\")").isNull());
    EXPECT_EQ(run("getValueForVariableIfValueDef(\"price\")").toDouble(), 2.5);
}

TEST_F(FunctionsTest, ScriptsReadTheVariablesByName)
{
    functions->moPreviousResults->setItem(1, 4.5);
    functions->moNumberOfValues->setItem(1, 3);
    functions->moDataFields->add(QStringLiteral("price"), 5, Variant(2.5), 0);
    EXPECT_EQ(run("moPreviousResults(1) + moNumberOfValues(1) + UBound(MOPREVIOUSRESULTS)").toDouble(), 8.5);
    EXPECT_EQ(run("moDataFields.item(\"price\").getValue").toDouble(), 2.5);
    EXPECT_EQ(errorOf([&] { run("moPreviousResults(2)"); }), VbError::SubscriptOutOfRange);
    // The view oDf names, so a field answers one object whichever way it is reached.
    engine.addObject(QStringLiteral("oDf"), functions->dataFieldsScript(), false);
    EXPECT_TRUE(run("moDataFields.item(\"price\") Is oDf.item(\"price\")").toBool());

    functions->moPreviousResults = nullptr;
    functions->moDataFields = nullptr;
    EXPECT_TRUE(run("moPreviousResults Is Nothing And moDataFields Is Nothing").toBool());
}

} // namespace
