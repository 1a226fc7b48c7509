#include "AggregationDataTextBox.h"
#include "ExpressionFixture.h"
#include "ErrorOf.h"
#include "DataFieldsScriptObject.h"
#include "RegionalSettings.h"
#include "clsExpressionsEvaluator.h"
#include "clsLabelControl.h"
#include "clsTree.h"

#include <gtest/gtest.h>

namespace {

QStringList listOf(const std::shared_ptr<clsStringList>& list)
{
    QStringList out;
    for (qint32 i = 0; list && i < list->getCount(); ++i)
        out << list->item(i);
    return out;
}

class EvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page->fields->add(QStringLiteral("price"), 5, Variant(2.5), 0);
        page->fields->add(QStringLiteral("a"), 5, Variant(qint32(3)), 0);
        page->fields->add(QStringLiteral("ab"), 5, Variant(qint32(4)), 0);
        evaluator.setTemplatePage(page);
        evaluator.setControl(label);
    }

    // Each case on a page of its own fields: the text as it reads when ready, and the ids used.
    struct RewriteCase {
        std::vector<const char*> fields;
        const char* text;
        const char* ready; // {name} stands for the look-up of that field
        QStringList used;
    };
    void expectRewrites(const std::vector<RewriteCase>& cases)
    {
        for (const RewriteCase& c : cases) {
            auto own = std::make_shared<FixturePage>();
            for (const char* name : c.fields)
                own->fields->add(QString::fromUtf8(name), 5, Variant(qint32(1)), 0);
            evaluator.setTemplatePage(own);
            QString expected = QString::fromUtf8(c.ready);
            for (const char* name : c.fields)
                expected.replace("{" + QString::fromUtf8(name).trimmed() + "}",
                                 clsExpressionsEvaluator::dataFieldLookup(QString::fromUtf8(name).trimmed()));
            QString ready;
            const auto used = evaluator.extractDataFieldsFromExpressionValue(QString::fromUtf8(c.text), ready);
            EXPECT_EQ(ready, expected) << c.text;
            EXPECT_EQ(listOf(used), c.used) << c.text;
            EXPECT_EQ(listOf(evaluator.dataFieldsOfExpressionValue(QString::fromUtf8(c.text))), c.used)
                << c.text << ": the ids alone";
        }
    }

    std::shared_ptr<FixturePage> page = std::make_shared<FixturePage>();
    std::shared_ptr<clsLabelControl> label = std::make_shared<clsLabelControl>();
    clsExpressionsEvaluator evaluator;
};

TEST_F(EvaluatorTest, NumbersAggregationCallsThatFollowAnOperatorOrStart)
{
    struct Case {
        const char* text;
        const char* ready;
        qint16 n;
    } cases[] = {
        {"sum(a) + MAX (b)", "sum(0,a) + MAX (1,b)", 2},
        {"x*sum(a)", "x*sum(0,a)", 1},
        {"x,sum(a)", "x,sum(a)", 0},
        {"IIf_(x,sum(y),0)", "IIf_(x,sum(y),0)", 0},
        {"mysum(a)", "mysum(a)", 0},
        {"avg(min(a))", "avg(0,min(1,a))", 2},
        // a call written in a literal is text: neither numbered nor counted
        {"\"total sum(a)\" & sum(b)", "\"total sum(a)\" & sum(0,b)", 1},
        {"\"say \"\" sum(\" & x", "\"say \"\" sum(\" & x", 0},
        {"SuM(a) / aVg(b)", "SuM(0,a) / aVg(1,b)", 2},
        // the pattern ignores letter case beyond ASCII too: the long s is an s
        {"\u017Fum(a) + s\u00FCm(b)", "\u017Fum(0,a) + s\u00FCm(b)", 1},
        // no call of one anywhere: the text as it stands
        {"Total", "Total", 0},
        {"IIf(a, (b), c)", "IIf(a, (b), c)", 0},
        {"\"sum(\" & f(x)", "\"sum(\" & f(x)", 0},
        {"mi(n)", "mi(n)", 0},
        // blanks are those of the pattern, between the name and its "(" and before the name
        {"a\\sum\t(b)/max\n(c)", "a\\sum\t(0,b)/max\n(1,c)", 2},
        {"\vmin\f(a)-\rAvg\r\n(b)", "\vmin\f(0,a)-\rAvg\r\n(1,b)", 2},
        {"sum x(a)", "sum x(a)", 0},
        {"a.sum(b) & a\u00A0sum(c)", "a.sum(b) & a\u00A0sum(c)", 0},
        {"\u00E9+sum(a)", "\u00E9+sum(0,a)", 1},
    };
    for (const Case& c : cases) {
        QString ready;
        std::shared_ptr<clsArrayDouble> results;
        std::shared_ptr<clsArrayInteger> counts;
        EXPECT_EQ(evaluator.parseAggregationFunctions(QString::fromUtf8(c.text), ready, results, counts), c.n) << c.text;
        EXPECT_EQ(ready, QString::fromUtf8(c.ready));
        if (c.n > 0) {
            ASSERT_TRUE(results && counts);
            EXPECT_EQ(results->getSize() + 1, c.n);
            EXPECT_EQ(counts->getSize() + 1, c.n);
        } else {
            EXPECT_FALSE(results || counts);
        }
    }
}

TEST_F(EvaluatorTest, RewritesWholeDataFieldNamesOnly)
{
    QString ready;
    auto used = evaluator.extractDataFieldsFromExpressionValue(QStringLiteral("ab+A+a.b+\"a\"+ab"), ready);
    EXPECT_EQ(ready, QStringLiteral("oDf.item(\"ab\").getValue+oDf.item(\"a\").getValue+a.b+\"a\"+oDf.item(\"ab\").getValue"));
    EXPECT_EQ(listOf(used), (QStringList{"a", "ab", "ab"})) << "field by field, in the page's order";
}

TEST_F(EvaluatorTest, DataFieldNamesMatchInEveryLetterCaseTheTextFolds)
{
    expectRewrites({
        {{"Total"}, "TOTAL + total + ToTaL1", "{Total} + {Total} + ToTaL1", {"Total", "Total"}},
        {{"ab", "b"}, "AB+B+aB", "{ab}+{b}+{ab}", {"ab", "ab", "b"}},
        // beyond ASCII the folding of the text reaches ASCII names: the Kelvin sign is a k,
        // the long s an s
        {{"Key"}, "\u212Aey & KEY", "{Key} & {Key}", {"Key", "Key"}},
        {{"s"}, "\u017F + S", "{s} + {s}", {"s", "s"}},
        {{"Gr\u00F6\u00DFe", "n"}, "GR\u00D6\u00DFE + N", "{Gr\u00F6\u00DFe} + {n}", {"Gr\u00F6\u00DFe", "n"}},
        {{"n"}, "\"\u00E9 n\" & n & N", "\"\u00E9 n\" & {n} & {n}", {"n", "n"}},
    });
}

TEST_F(EvaluatorTest, NamesInsideLiteralsStayText)
{
    QString ready;
    auto used = evaluator.extractDataFieldsFromExpressionValue(QStringLiteral("\"x a y\" & a & \"b \"\" a\" & ab"), ready);
    EXPECT_EQ(ready, QStringLiteral("\"x a y\" & oDf.item(\"a\").getValue & \"b \"\" a\" & oDf.item(\"ab\").getValue"));
    EXPECT_EQ(listOf(used), (QStringList{"a", "ab"}));
    EXPECT_TRUE(evaluator.evaluateAtDesignTime(QStringLiteral("\"x a y\" & a")));
}

TEST_F(EvaluatorTest, DataFieldNamesRewriteFieldByFieldInThePagesOrder)
{
    expectRewrites({
        {{"b", "a"}, "a+b+a", "{a}+{b}+{a}", {"b", "a", "a"}},
        // names alike but for letter case: the first field takes every occurrence
        {{"Total", "TOTAL "}, "total+TOTAL", "{Total}+{Total}", {"Total", "Total"}},
        // a quote makes a word of its own text, and a doubled one stays inside the literal
        {{"a"}, "a\"b\" & \"x \"\" a\" & a", "a\"b\" & \"x \"\" a\" & {a}", {"a"}},
        {{"a.b", "a"}, "a.b & a.bc & a", "{a.b} & a.bc & {a}", {"a.b", "a"}},
        // a name that is a word of the look-ups finds those of the names before it
        {{"a", "odf.item"}, "a", "oDf.item(\"odf.item\").getValue(\"a\").getValue", {"a", "odf.item"}},
    });
}

TEST_F(EvaluatorTest, RewriteFollowsThePagesFieldsAsTheyChange)
{
    QString ready;
    const QString text = QStringLiteral("a & b & price");
    EXPECT_EQ(listOf(evaluator.extractDataFieldsFromExpressionValue(text, ready)), (QStringList{"price", "a"}));
    page->fields->add(QStringLiteral("b"), 5, Variant(qint32(1)), 0);
    EXPECT_EQ(listOf(evaluator.extractDataFieldsFromExpressionValue(text, ready)), (QStringList{"price", "a", "b"}));
    page->fields->remove(QStringLiteral("price"));
    EXPECT_EQ(listOf(evaluator.extractDataFieldsFromExpressionValue(text, ready)), (QStringList{"a", "b"}));
    EXPECT_EQ(ready, QStringLiteral("oDf.item(\"a\").getValue & oDf.item(\"b\").getValue & price"));
    // A name beyond the words the one pass finds is still found as it stands.
    page->fields->add(QString::fromUtf8("pr\u00E9\u00E7o"), 5, Variant(qint32(1)), 0);
    EXPECT_EQ(listOf(evaluator.extractDataFieldsFromExpressionValue(QString::fromUtf8("PR\u00C9\u00C7O+a"), ready)),
              (QStringList{"a", QString::fromUtf8("pr\u00E9\u00E7o")}));
}

TEST_F(EvaluatorTest, NameWithQuoteStaysInsideItsLiteral)
{
    // Unescaped, this name would close the literal and add script text of its own.
    const QString name = QStringLiteral("x\")+oDf.item(\"a");
    page->fields->add(name, 8, Variant(QStringLiteral("t")), 0);
    ScriptEngine engine;
    engine.addObject(QStringLiteral("oDf"), std::make_shared<DataFieldsScriptObject>(page->fields), false);
    EXPECT_EQ(engine.evaluate(clsExpressionsEvaluator::dataFieldLookup(name)).toString(), QStringLiteral("t"));
}

TEST_F(EvaluatorTest, AFieldAnswersOneScriptObjectUntilItLeaves)
{
    page->fields->add(QStringLiteral("a"), 8, Variant(QStringLiteral("old")), 0);
    page->fields->add(QStringLiteral("b"), 8, Variant(QStringLiteral("kept")), 0);
    auto view = std::make_shared<DataFieldsScriptObject>(page->fields);
    const auto item = [&](const char* name) { return view->invoke(QStringLiteral("item"), {Variant(name)}).toObject(); };
    const auto a = item("a");
    const auto b = item("b");
    EXPECT_EQ(item("A"), a);
    EXPECT_EQ(view->invoke(QStringLiteral("item"), {Variant(page->fields->getCount() - 1)}).toObject(), a);

    page->fields->add(QStringLiteral("a"), 8, Variant(QStringLiteral("new")), 0); // replaces the field
    const auto replaced = item("a");
    EXPECT_NE(replaced, a);
    EXPECT_EQ(replaced->invoke(QStringLiteral("getValue"), {}).toString(), QStringLiteral("new"));
    EXPECT_EQ(item("b"), b); // a field that stayed keeps its object

    page->fields->remove(QStringLiteral("a"));
    EXPECT_EQ(errorOf([&] { item("a"); }), VbError::ObjectVariableNotSet);
    page->fields->add(QStringLiteral("a"), 8, Variant(QStringLiteral("again")), 0);
    EXPECT_EQ(item("a")->invoke(QStringLiteral("getValue"), {}).toString(), QStringLiteral("again"));
}

TEST_F(EvaluatorTest, DesignTimeValidation)
{
    struct Case {
        const char* text;
        bool late;
        bool aggregation;
        bool valid;
    } cases[] = {
        {"price * 2 + a", false, false, true},
        {"FStr(price, \"0.00\")", false, false, true},
        {"rowCount()", false, false, false},
        {"RowCount ()", false, false, false},
        {"rowCount()", true, false, true},
        {"myrowCount(1)", false, false, false}, // not late, but no such function either
        {"rowNumber()", false, false, true},
        {"\"rows: rowCount()\" & a", false, false, true}, // a literal calls nothing
        {"\"a\" & rowCount()", false, false, false},
        {"sum(price)", false, false, false},
        {"price +", false, false, false},
        {"nosuch(1)", false, false, false},
    };
    for (const Case& c : cases) {
        evaluator.setMayUseLateEvaluationFunctions(c.late);
        evaluator.setMayUseAggregationFunctions(c.aggregation);
        EXPECT_EQ(evaluator.evaluateAtDesignTime(QString::fromLatin1(c.text)), c.valid) << c.text;
    }
    EXPECT_TRUE(evaluator.parseLateEvaluationFunctions(QStringLiteral("1+RowCount ()")));
    EXPECT_FALSE(evaluator.parseLateEvaluationFunctions(QStringLiteral("myrowCount(1)")));
    EXPECT_TRUE(evaluator.parseLateEvaluationFunctions(QStringLiteral("ROWCOUNT")));
    EXPECT_TRUE(evaluator.parseLateEvaluationFunctions(QString::fromUtf8("\u00E9 + rowcount()")));
    EXPECT_FALSE(evaluator.parseLateEvaluationFunctions(QStringLiteral("\"rowCount()\"")));
}

TEST_F(EvaluatorTest, RefusedAggregationStillCountsAndBlankTextTouchesNothing)
{
    ASSERT_TRUE(evaluator.evaluateAtDesignTime(QStringLiteral("a + a")));
    EXPECT_EQ(listOf(evaluator.getDataFieldsUsed()), (QStringList{"a", "a"}));
    EXPECT_FALSE(evaluator.evaluateAtDesignTime(QStringLiteral("sum(price)")));
    EXPECT_EQ(evaluator.getNumOfAggregationFunctions(), 1);
    EXPECT_EQ(listOf(evaluator.getDataFieldsUsed()), (QStringList{"a", "a"}));
    EXPECT_TRUE(evaluator.evaluateAtDesignTime(QStringLiteral("   ")));
    EXPECT_EQ(evaluator.getNumOfAggregationFunctions(), 1);
}

TEST_F(EvaluatorTest, AggregationBoxMayAggregate)
{
    auto box = std::make_shared<AggregationDataTextBox>();
    box->getResultsPrevious()->redim(1);
    box->getNumberOfValues()->redim(1);
    evaluator.setControl(box);
    evaluator.setMayUseAggregationFunctions(true);
    EXPECT_TRUE(evaluator.evaluateAtDesignTime(QStringLiteral("sum(price) + avg(a)")));
    EXPECT_EQ(evaluator.getNumOfAggregationFunctions(), 2);
    EXPECT_EQ(listOf(evaluator.getDataFieldsUsed()), (QStringList{"price", "a"}));
    // The check runs on arrays of its own: the box's running results are the printing's.
    for (qint16 slot : {qint16(0), qint16(1)}) {
        EXPECT_EQ(box->getResultsPrevious()->getItem(slot), 0);
        EXPECT_EQ(box->getNumberOfValues()->getItem(slot), 0);
    }
}

TEST_F(EvaluatorTest, MissingPageOrControlIsInvalid)
{
    evaluator.setControl(nullptr);
    EXPECT_FALSE(evaluator.evaluateAtDesignTime(QStringLiteral("1")));
    evaluator.setControl(label);
    evaluator.setTemplatePage(nullptr);
    EXPECT_FALSE(evaluator.evaluateAtDesignTime(QStringLiteral("1")));
}

TEST_F(EvaluatorTest, EvaluateStoresResultIntoProperty)
{
    auto expression = page->expressions->add(QStringLiteral("E1"), QStringLiteral("oDf.item(\"price\").getValue * 2"));
    auto value = label->getValue();
    ASSERT_TRUE(value->setExpressionId(QStringLiteral("E1")));
    EXPECT_TRUE(evaluator.evaluate(value, label, page));
    EXPECT_EQ(value->getValue().toString(), QStringLiteral("5"));
    EXPECT_EQ(expression->getState(), 0);

    // An evaluated expression only hands on its result.
    expression->setValue(QStringLiteral("1/0"));
    EXPECT_TRUE(evaluator.evaluate(value, label, page));
    EXPECT_EQ(value->getValue().toString(), QStringLiteral("5"));
}

// A stored template may use VBScript's own functions beyond the catalogue.
TEST_F(EvaluatorTest, StandardScriptFunctionsEvaluate)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    const QString text = QStringLiteral("FormatCurrency(price * a) & \" in \" & MonthName(a, True)");
    EXPECT_TRUE(evaluator.evaluateAtDesignTime(text));

    const QString price = clsExpressionsEvaluator::dataFieldLookup(QStringLiteral("price"));
    const QString a = clsExpressionsEvaluator::dataFieldLookup(QStringLiteral("a"));
    page->expressions->add(QStringLiteral("E1"),
                           QStringLiteral("FormatCurrency(%1 * %2) & \" in \" & MonthName(%2, True)").arg(price, a));
    auto value = label->getValue();
    ASSERT_TRUE(value->setExpressionId(QStringLiteral("E1")));
    EXPECT_TRUE(evaluator.evaluate(value, label, page));
    EXPECT_EQ(value->getValue().toString(), QStringLiteral("$7.50 in Mar"));
}

TEST_F(EvaluatorTest, EvaluateFailureDropsRuntimeUseAndRaises)
{
    auto value = label->getValue();
    label->getRuntimeUse()->setValue(Variant(true), true);
    ASSERT_TRUE(value->setExpressionId(QStringLiteral("missing")));
    EXPECT_EQ(errorOf([&] { evaluator.evaluate(value, label, page); }), clsExpressionsEvaluator::ExpressionNotFound);
    EXPECT_FALSE(label->getRuntimeUse()->getValue().toBool());

    label->getRuntimeUse()->setValue(Variant(true), true);
    page->expressions->add(QStringLiteral("E2"), QStringLiteral("1/0"));
    value->setExpressionId(QStringLiteral("E2"));
    EXPECT_EQ(errorOf([&] { evaluator.evaluate(value, label, page); }), VbError::DivisionByZero);
    EXPECT_FALSE(label->getRuntimeUse()->getValue().toBool());

    auto noExpression = label->getName();
    EXPECT_TRUE(evaluator.evaluate(noExpression, label, page));
}

TEST_F(EvaluatorTest, EvaluateRunsAggregatesOnTheBoxArrays)
{
    auto box = std::make_shared<AggregationDataTextBox>();
    box->getResultsPrevious()->redim(0);
    box->getNumberOfValues()->redim(0);
    auto expression = page->expressions->add(QStringLiteral("E1"), QStringLiteral("sum(0,oDf.item(\"price\").getValue)"));
    expression->setNumOfAggregationFunctions(1);
    auto value = box->getValue();
    value->setExpressionId(QStringLiteral("E1"));
    for (double expected : {2.5, 5.0}) {
        expression->setState(2);
        EXPECT_TRUE(evaluator.evaluate(value, box, page));
        EXPECT_EQ(value->getValue().toDouble(), expected);
    }
    // Only an aggregation box has the arrays.
    label->getValue()->setExpressionId(QStringLiteral("E1"));
    expression->setState(2);
    EXPECT_NE(errorOf([&] { evaluator.evaluate(label->getValue(), label, page); }), 0);
}

TEST_F(EvaluatorTest, Readiness)
{
    auto expression = page->expressions->add(QStringLiteral("E1"), QStringLiteral("x"));
    auto used = std::make_shared<clsStringList>();
    used->add(QStringLiteral("price"));
    expression->updateDataFieldsUsed(used);
    EXPECT_TRUE(evaluator.isExpressionReadyToBeEvaluated(QStringLiteral("E1"), page->expressions, page->fields));
    page->fields->item(QStringLiteral("price"))->setValueState(2);
    EXPECT_FALSE(evaluator.isExpressionReadyToBeEvaluated(QStringLiteral("E1"), page->expressions, page->fields));
    expression->setResult(Variant(1));
    EXPECT_TRUE(evaluator.isExpressionReadyToBeEvaluated(QStringLiteral("E1"), page->expressions, page->fields));
    EXPECT_TRUE(evaluator.isExpressionReadyToBeEvaluated(QStringLiteral(" "), page->expressions, page->fields));
    EXPECT_EQ(errorOf([&] { evaluator.isExpressionReadyToBeEvaluated(QStringLiteral("E9"), page->expressions, page->fields); }),
              clsExpressionsEvaluator::ExpressionNotFound);

    expression->setState(2);
    auto missing = std::make_shared<clsStringList>();
    missing->add(QStringLiteral("gone"));
    expression->updateDataFieldsUsed(missing);
    EXPECT_EQ(errorOf([&] { evaluator.isExpressionReadyToBeEvaluated(QStringLiteral("E1"), page->expressions, page->fields); }),
              VbError::ObjectVariableNotSet);
}

TEST_F(EvaluatorTest, ConstantsListForTheEditor)
{
    auto list = evaluator.getConstants();
    ASSERT_TRUE(list);
    bool found = false;
    EXPECT_EQ(list->findNext(QStringLiteral("COLOR_RED"), found), QStringLiteral("Long"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(evaluator.evaluateAtDesignTime(QStringLiteral("COLOR_RED + FONT_SIZE_BIG")));
}

} // namespace
