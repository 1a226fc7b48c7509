#include "IExpression.h"
#include "clsExpressions.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(Expressions, ReplacedIdsMoveToTheEnd)
{
    clsExpressions all;
    ASSERT_TRUE(all.add(QStringLiteral("D5"), QStringLiteral("x")));
    all.add(QStringLiteral("D6"), QStringLiteral("z"));
    const auto again = all.add(QStringLiteral("d5"), QStringLiteral(" y "));
    ASSERT_TRUE(again);
    EXPECT_EQ(all.getCount(), 2);
    EXPECT_EQ(all.item(2), again);
    EXPECT_EQ(all.item(QStringLiteral("D5"))->getValue(), QStringLiteral("y"));
    EXPECT_EQ(again->getId(), QStringLiteral("d5"));

    EXPECT_EQ(all.add(QStringLiteral("  "), QStringLiteral("x")), nullptr);
    EXPECT_EQ(all.add(QStringLiteral("D9"), QStringLiteral("   ")), nullptr);
    EXPECT_EQ(all.getCount(), 2);
    EXPECT_EQ(all.item(QStringLiteral("D9")), nullptr);
    EXPECT_EQ(all.item(3), nullptr);
    EXPECT_FALSE(all.remove(QStringLiteral("D9")));
    EXPECT_TRUE(all.remove(QStringLiteral("D6")));
    all.removeAll();
    EXPECT_EQ(all.getCount(), 0);
}

TEST(Expressions, AnIdIsFoundAsTheRecordKeepsIt)
{
    clsExpressions all;
    const auto e = all.add(QStringLiteral(" D1  "), QStringLiteral("1"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getId(), QStringLiteral("D1"));
    EXPECT_EQ(all.item(QStringLiteral("D1")), e);
    EXPECT_EQ(all.item(QStringLiteral("d1 ")), e);
    EXPECT_EQ(all.add(QStringLiteral("D1"), QStringLiteral("2"))->getValue(), QStringLiteral("2"));
    EXPECT_EQ(all.getCount(), 1) << "the same id replaces the entry";
    EXPECT_TRUE(all.remove(QStringLiteral(" D1")));
    EXPECT_EQ(all.getCount(), 0);
}

TEST(Expressions, ResultIsCachedByState)
{
    clsExpressions all;
    const auto e = all.add(QStringLiteral("D1"), QStringLiteral("a + 1"));
    try {
        e->getResult();
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, interfaceError(5003));
        EXPECT_EQ(error.source, QStringLiteral("Designer.clsExpression"));
        EXPECT_TRUE(error.description.isEmpty());
    }
    EXPECT_TRUE(e->setState(1));
    EXPECT_TRUE(e->getResult().isEmpty());
    EXPECT_TRUE(e->setResult(Variant(qint32(4))));
    EXPECT_EQ(e->getState(), 0);
    EXPECT_TRUE(e->getResult().identical(Variant(qint32(4))));
}

TEST(Expressions, TextsNamesAndAggregationCount)
{
    clsExpression e;
    EXPECT_FALSE(e.init(QStringLiteral(" "), QStringLiteral("x"))); // both parts are applied
    EXPECT_EQ(e.getValue(), QStringLiteral("x"));
    EXPECT_FALSE(e.setName(QStringLiteral("  ")));
    EXPECT_TRUE(e.setName(QStringLiteral(" total ")));
    EXPECT_EQ(e.getName(), QStringLiteral("total"));
    EXPECT_FALSE(e.setValue(QStringLiteral(" ")));
    EXPECT_EQ(e.getValue(), QStringLiteral("x"));
    for (qint16 n : {qint16(0), qint16(-1)}) {
        e.setNumOfAggregationFunctions(n);
        EXPECT_FALSE(e.getUsesAggregationFunctions());
    }
    e.setNumOfAggregationFunctions(2);
    EXPECT_TRUE(e.getUsesAggregationFunctions());
}

TEST(Expressions, DataFieldsUsedAreTakenInReverse)
{
    clsExpression e;
    auto list = std::make_shared<clsStringList>();
    for (const char* s : {"a", "b", "c"})
        list->add(QString::fromLatin1(s));
    e.updateDataFieldsUsed(list);
    const auto used = e.getDataFieldsUsed();
    ASSERT_EQ(used->getCount(), 3);
    EXPECT_EQ(used->item(0), QStringLiteral("c"));
    EXPECT_EQ(used->item(2), QStringLiteral("a"));

    e.updateDataFieldsUsed(used); // its own list: reversed, not lost
    ASSERT_EQ(used->getCount(), 3);
    EXPECT_EQ(used->item(0), QStringLiteral("a"));

    e.updateDataFieldsUsed(nullptr);
    EXPECT_EQ(e.getDataFieldsUsed()->getCount(), 0);
    EXPECT_EQ(e.getDataFieldsUsed(), used);

    e.getControlsProperties()->add(QStringLiteral("D3.value"));
    EXPECT_EQ(e.getControlsProperties()->getCount(), 1);
}

TEST(Expressions, StateForAll)
{
    clsExpressions all;
    EXPECT_TRUE(all.setStateForAll(1));
    all.add(QStringLiteral("D1"), QStringLiteral("1"))->setResult(Variant(qint32(1)));
    all.add(QStringLiteral("D2"), QStringLiteral("2"));
    EXPECT_TRUE(all.setStateForAll(1));
    EXPECT_EQ(all.item(1)->getState(), 1);
    EXPECT_EQ(all.item(2)->getState(), 1);
    try {
        all.setStateForAll(3);
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, interfaceError(5200));
        EXPECT_EQ(error.source, QStringLiteral("Designer.clsExpressions.setStateForAll"));
    }
    EXPECT_EQ(all.item(1)->getState(), 1);
}

namespace {
// The interface is the record's own member list: a thin adapter over a record fills it.
class ExpressionAdapter : public IExpression {
public:
    bool init(const QString& vsId, const QString& vsValue) override { return record.init(vsId, vsValue); }
    std::shared_ptr<clsStringList> getControlsProperties() override { return record.getControlsProperties(); }
    std::shared_ptr<clsStringList> getDataFieldsUsed() override { return record.getDataFieldsUsed(); }
    QString getId() override { return record.getId(); }
    QString getName() override { return record.getName(); }
    bool setName(const QString& vsName) override { return record.setName(vsName); }
    Variant getResult() override { return record.getResult(); }
    bool setResult(const Variant& vvntValue) override { return record.setResult(vvntValue); }
    qint32 getState() override { return record.getState(); }
    bool setState(qint32 vValue) override { return record.setState(vValue); }
    bool getUsesAggregationFunctions() override { return record.getUsesAggregationFunctions(); }
    QString getValue() override { return record.getValue(); }
    bool setValue(const QString& vsValue) override { return record.setValue(vsValue); }

    clsExpression record;
};
}

TEST(Expressions, TheInterfaceIsDeclaredButTheRecordDoesNotImplementIt)
{
    static_assert(std::is_abstract_v<IExpression>);
    static_assert(!std::is_base_of_v<IExpression, clsExpression>);
    ExpressionAdapter adapter;
    IExpression& expression = adapter;
    ASSERT_TRUE(expression.init(QStringLiteral(" D1 "), QStringLiteral("a + 1")));
    EXPECT_EQ(expression.getId(), QStringLiteral("D1"));
    EXPECT_EQ(expression.getState(), 2);
    EXPECT_TRUE(expression.setResult(Variant(qint32(4))));
    EXPECT_EQ(expression.getResult().toLong(), 4);
}
