#include "ScriptTestSupport.h"

#include "OleDate.h"

namespace {

Variant i16(int v) { return Variant(qint16(v)); }
Variant i32(qint32 v) { return Variant(v); }

class Operators : public ScriptTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Operators, FollowVBScript)
{
    EXPECT_VARIANT(eval(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, Operators, ::testing::Values(
    Case{"32767 + 1", i32(32768)},                 // Integer widens to Long
    Case{"-32768 - 1", i32(-32769)},
    Case{"200 * 200", i32(40000)},
    Case{"2147483647 + 1", Variant(2147483648.0)}, // Long widens to Double
    Case{"65536 * 65536", Variant(4294967296.0)},
    Case{"-(-32768)", i32(32768)},
    Case{"True + True", i16(-2)},
    Case{"Empty + Empty", i16(0)},
    Case{"Empty + 1", i16(1)},
    Case{"CSng(1.5) + 1", Variant(2.5f)},
    Case{"CSng(1) + CLng(1)", Variant(2.0)},       // Single and Long meet in Double
    Case{"\"1\" + 2", Variant(3.0)},               // a numeric text is converted
    Case{"\"a\" + \"b\"", Variant("ab")},          // two texts join
    Case{"\"a\" + Empty", Variant("a")},
    Case{"\"3\" - \"1\"", Variant(2.0)},
    Case{"\"2\" * 3", Variant(6.0)},
    Case{"1 / 2", Variant(0.5)},
    Case{"4 / 2", Variant(2.0)},
    Case{"7 \\ 2", i16(3)},
    Case{"-7 \\ 2", i16(-3)},
    Case{"2.5 \\ 1", i32(2)},                      // half to even before dividing
    Case{"3.5 \\ 1", i32(4)},
    Case{"7.5 Mod 2", i32(0)},                     // 8 Mod 2
    Case{"6.5 Mod 4", i32(2)},                     // 6 Mod 4
    Case{"-7 Mod 3", i16(-1)},
    Case{"70000 \\ 2", i32(35000)},
    Case{"2 ^ 10", Variant(1024.0)},
    Case{"#1/31/2024# + 1", Variant::fromDate(OleDate::fromDateTime(QDate(2024, 2, 1), QTime(0, 0)))},
    Case{"#1/31/2024# - #1/1/2024#", Variant(30.0)},
    Case{"Null + 1", Variant::null()},
    Case{"1 - Null", Variant::null()},
    Case{"Null * \"x\"", Variant::null()},
    Case{"Null / 0", Variant::null()},
    Case{"Null \\ 0", Variant::null()},
    Case{"Null ^ 2", Variant::null()},
    Case{"-Null", Variant::null()}));

INSTANTIATE_TEST_SUITE_P(Concatenation, Operators, ::testing::Values(
    Case{"1 & 2", Variant("12")},
    Case{"\"a\" & Null", Variant("a")},
    Case{"Null & Null", Variant::null()},
    Case{"True & \"\"", Variant("True")},
    Case{"1.5 & \"\"", Variant("1.5")},
    Case{"Empty & 1", Variant("1")}));

INSTANTIATE_TEST_SUITE_P(Comparison, Operators, ::testing::Values(
    Case{"1 = 1.0", Variant(true)},
    Case{"\"a\" < \"b\"", Variant(true)},
    Case{"\"a\" = \"A\"", Variant(false)},         // binary comparison
    Case{"\"B\" < \"a\"", Variant(true)},
    Case{"\"10\" < \"9\"", Variant(true)},         // texts compare as texts
    Case{"Null = Null", Variant::null()},
    Case{"1 <> Null", Variant::null()},
    Case{"Empty = 0", Variant(true)},
    Case{"Empty = \"\"", Variant(true)},
    Case{"True = -1", Variant(true)},
    Case{"CStr(15) > 10", Variant(true)},          // a literal number converts the text
    Case{"CStr(5) < 10", Variant(true)},
    Case{"10 > CStr(5)", Variant(true)},
    Case{"CStr(5) = \"5\"", Variant(true)},
    Case{"CInt(5) < \"10\"", Variant(false)},      // a literal text converts the number: "5" < "10" is false
    Case{"CInt(5) < CStr(1)", Variant(true)},      // neither literal: a number is less than a text
    Case{"#1/1/2024# < #1/2/2024#", Variant(true)}));

INSTANTIATE_TEST_SUITE_P(Logic, Operators, ::testing::Values(
    Case{"True And False", Variant(false)},
    Case{"12 And 10", i16(8)},
    Case{"12 Or 3", i16(15)},
    Case{"12 Xor 10", i16(6)},
    Case{"Not 0", i16(-1)},
    Case{"Not True", Variant(false)},
    Case{"Not 70000", i32(-70001)},
    Case{"True And 3", i16(3)},
    Case{"Null And False", Variant(false)},
    Case{"Null And True", Variant::null()},
    Case{"False And Null", Variant(false)},
    Case{"Null And 0", i16(0)},
    Case{"Null Or True", Variant(true)},
    Case{"Null Or False", Variant::null()},
    Case{"Null Xor True", Variant::null()},
    Case{"Not Null", Variant::null()},
    Case{"Null Eqv True", Variant::null()},
    Case{"True Eqv True", Variant(true)},
    Case{"Null Imp True", Variant(true)},
    Case{"Null Imp False", Variant::null()},
    Case{"False Imp Null", Variant(true)},
    Case{"True Imp Null", Variant::null()},
    Case{"True Imp False", Variant(false)},
    Case{"2.5 And 3", i32(2)}));

TEST_F(ScriptTest, OperatorFaultsRaiseVbNumbers)
{
    EXPECT_EQ(errorOf(QStringLiteral("0 / 0")), VbError::Overflow);
    EXPECT_EQ(errorOf(QStringLiteral("1 / 0")), VbError::DivisionByZero);
    EXPECT_EQ(errorOf(QStringLiteral("\"a\" * 2")), VbError::TypeMismatch);
    EXPECT_EQ(errorOf(QStringLiteral("\"abc\" > 1")), VbError::TypeMismatch);
    EXPECT_EQ(errorOf(QStringLiteral("(-8) ^ 0.5")), VbError::InvalidProcedureCall);
    EXPECT_EQ(errorOf(QStringLiteral("10 ^ 400")), VbError::Overflow);
    EXPECT_EQ(errorOf(QStringLiteral("1E308 * 10")), VbError::Overflow);
    EXPECT_EQ(errorOf(QStringLiteral("-2147483648 \\ -1")), VbError::Overflow);
    EXPECT_EQ(errorOf(QStringLiteral("1E10 \\ 1")), VbError::Overflow);
    EXPECT_EQ(errorOf(QStringLiteral("#12/31/9999# + 1")), VbError::Overflow);
}

TEST_F(ScriptTest, TextArithmeticFollowsTheRegionalSeparator)
{
    RegionalSettings comma = RegionalSettings::english();
    comma.decimalSeparator = QStringLiteral(",");
    comma.thousandsSeparator = QStringLiteral(".");
    ScopedRegionalSettings scope(comma);
    EXPECT_VARIANT(eval(QStringLiteral("\"1,5\" + 1")), Variant(2.5));
    EXPECT_VARIANT(eval(QStringLiteral("1.5 & \"\"")), Variant("1,5")); // literals always use "."
}

} // namespace
