#include "ScriptTestSupport.h"

#include "OleDate.h"
#include "ScopedTimeZone.h"
#include "ScriptBuiltins.h"

#include <cmath>

namespace {

Variant i16(int v) { return Variant(qint16(v)); }
Variant i32(qint32 v) { return Variant(v); }
Variant date(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return Variant::fromDate(OleDate::fromDateTime(QDate(y, m, d), QTime(h, n, s)));
}

class Builtins : public ScriptTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Builtins, Answer)
{
    EXPECT_VARIANT(eval(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Conversion, Builtins, ::testing::Values(
    Case{"CBool(\"true\")", Variant(true)},
    Case{"CBool(0)", Variant(false)},
    Case{"CBool(\"2\")", Variant(true)},
    Case{"CDate(\"3/15/2024\")", date(2024, 3, 15)},
    Case{"CDate(45366)", date(2024, 3, 15)},
    Case{"CDbl(\"1.25\")", Variant(1.25)},
    Case{"CLng(2.5)", i32(2)},
    Case{"CLng(3.5)", i32(4)},
    Case{"CLng(\"-1.5\")", i32(-2)},
    Case{"CInt(True)", i16(-1)},
    Case{"CSng(\"0.5\")", Variant(0.5f)},
    Case{"CStr(1.5)", Variant("1.5")},
    Case{"CStr(Empty)", Variant("")}));

INSTANTIATE_TEST_SUITE_P(Math, Builtins, ::testing::Values(
    Case{"Abs(-5)", i16(5)},
    Case{"Abs(-32768)", i32(32768)},
    Case{"Abs(-2.5)", Variant(2.5)},
    Case{"Abs(Null)", Variant::null()},
    Case{"Atn(0)", Variant(0.0)},
    Case{"Cos(0)", Variant(1.0)},
    Case{"Sin(0)", Variant(0.0)},
    Case{"Tan(0)", Variant(0.0)},
    Case{"Exp(0)", Variant(1.0)},
    Case{"Log(1)", Variant(0.0)},
    Case{"Sqr(16)", Variant(4.0)},
    Case{"Sgn(-3.2)", i16(-1)},
    Case{"Sgn(0)", i16(0)},
    Case{"Fix(-2.7)", Variant(-2.0)},
    Case{"Int(-2.7)", Variant(-3.0)},
    Case{"Int(7)", i16(7)},
    Case{"Int(\"2.5\")", Variant(2.0)},
    Case{"Fix(Null)", Variant::null()},
    Case{"Round(2.5)", Variant(2.0)},
    Case{"Round(3.5)", Variant(4.0)},
    Case{"Round(-2.5)", Variant(-2.0)},
    Case{"Round(1.2345, 2)", Variant(1.23)},
    Case{"Round(0.125, 2)", Variant(0.12)},
    Case{"Round(7)", i16(7)},
    Case{"Round(Null)", Variant::null()}));

INSTANTIATE_TEST_SUITE_P(Inspection, Builtins, ::testing::Values(
    Case{"IsNumeric(\"1.5\")", Variant(true)},
    Case{"IsNumeric(\" 12 \")", Variant(true)},
    Case{"IsNumeric(\"1,000\")", Variant(true)},
    Case{"IsNumeric(\"abc\")", Variant(false)},
    Case{"IsNumeric(\"$1.50\")", Variant(true)},
    Case{"IsNumeric(\"(1)\")", Variant(true)},
    Case{"IsNumeric(\"(1\")", Variant(false)},
    Case{"CDbl(FormatCurrency(-1234.5, 2, vbTrue, vbTrue))", Variant(-1234.5)},
    Case{"CCur(\"1,234.56-\")", Variant(-1234.56)},
    Case{"FormatNumber(\"$2\") + 1", Variant(3.0)},
    Case{"IsNumeric(Null)", Variant(false)},
    Case{"IsNumeric(Empty)", Variant(true)},
    Case{"IsNumeric(Date)", Variant(false)},
    Case{"IsDate(\"3/15/2024\")", Variant(true)},
    Case{"IsDate(\"15:30\")", Variant(true)},
    Case{"IsDate(\"hello\")", Variant(false)},
    Case{"IsDate(45000)", Variant(false)},
    Case{"IsDate(Now)", Variant(true)},
    Case{"IsNull(Null)", Variant(true)},
    Case{"IsNull(Empty)", Variant(false)},
    Case{"IsEmpty(undeclared)", Variant(true)},
    Case{"VarType(\"a\")", i16(8)},
    Case{"VarType(1)", i16(2)},
    Case{"VarType(Null)", i16(1)},
    Case{"TypeName(1.5)", Variant("Double")},
    Case{"TypeName(Nothing)", Variant("Nothing")},
    Case{"TypeName(Date)", Variant("Date")}));

INSTANTIATE_TEST_SUITE_P(Text, Builtins, ::testing::Values(
    Case{"Asc(\"A\")", i16(65)},
    Case{"Asc(\"\xE2\x82\xAC\")", i16(128)},     // the euro sign is 0x80 in Windows-1252
    Case{"Asc(\"\xC3\xA9\")", i16(233)},
    Case{"Asc(\"\xE4\xB8\xAD\")", i16(63)},      // no Windows-1252 code: "?"
    Case{"AscW(\"\xE2\x82\xAC\")", i16(8364)},
    Case{"AscW(ChrW(65535))", i16(-1)},
    Case{"Chr(65)", Variant("A")},
    Case{"Chr(128)", Variant("\xE2\x82\xAC")},
    Case{"ChrW(8364)", Variant("\xE2\x82\xAC")},
    Case{"ChrW(-1)", Variant("\xEF\xBF\xBF")},
    Case{"Hex(255)", Variant("FF")},
    Case{"Hex(-1)", Variant("FFFF")},
    Case{"Hex(-1 + 0.0)", Variant("FFFFFFFF")},
    Case{"Hex(65536)", Variant("10000")},
    Case{"Oct(8)", Variant("10")},
    Case{"Hex(Null)", Variant::null()},
    Case{"InStr(\"abcabc\", \"c\")", i32(3)},
    Case{"InStr(4, \"abcabc\", \"c\")", i32(6)},
    Case{"InStr(1, \"ABC\", \"b\", 1)", i32(2)},
    Case{"InStr(1, \"ABC\", \"b\", 0)", i32(0)},
    Case{"InStr(\"abc\", \"\")", i32(1)},
    Case{"InStr(4, \"abcdef\", \"\")", i32(4)},
    Case{"InStr(20, \"abcdef\", \"\")", i32(0)},           // beyond the text: not even an empty find
    Case{"InStr(4, \"\", \"\")", i32(0)},
    Case{"InStr(\"\", \"a\")", i32(0)},
    Case{"InStr(9, \"abc\", \"a\")", i32(0)},
    Case{"InStr(Null, \"a\")", Variant::null()},
    Case{"InStrRev(\"abcabc\", \"b\")", i32(5)},
    Case{"InStrRev(\"abcabc\", \"b\", 4)", i32(2)},
    Case{"InStrRev(\"ABCABC\", \"b\", -1, 1)", i32(5)},
    Case{"InStrRev(\"abc\", \"x\")", i32(0)},
    Case{"LCase(\"AbC\")", Variant("abc")},
    Case{"UCase(\"`az{ 09\")", Variant("`AZ{ 09")}, // the neighbours of the letters stay
    Case{"LCase(\"@AZ[ 09\")", Variant("@az[ 09")},
    Case{"UCase(\"\")", Variant("")},
    Case{"UCase(\"caf\xC3\xA9 ok\")", Variant("CAF\xC3\x89 OK")},
    Case{"UCase(\"\xC3\xA9t\xC3\xA9\")", Variant("\xC3\x89T\xC3\x89")},
    Case{"LCase(Null)", Variant::null()},
    // A letter whose capital or small form is two letters stays one: the text keeps its length.
    Case{"UCase(\"stra\xC3\x9F" "e\")", Variant("STRA\xC3\x9F" "E")},
    Case{"Len(LCase(\"\xC4\xB0stanbul\"))", Variant(qint32(8))},
    Case{"UCase(\"\xEF\xAC\x81m\")", Variant("\xEF\xAC\x81M")},
    Case{"InStrB(1, \"\xC4\xB0x\", \"X\", 1)", Variant(qint32(3))},
    Case{"Left(\"abcdef\", 2)", Variant("ab")},
    Case{"Left(\"ab\", 5)", Variant("ab")},
    Case{"Left(12345, 2)", Variant("12")},
    Case{"Right(\"abcdef\", 2)", Variant("ef")},
    Case{"Left(Null, 2)", Variant::null()},
    Case{"Len(\"abc\")", i32(3)},
    Case{"Len(12.5)", i32(4)},
    Case{"Len(Null)", Variant::null()},
    Case{"LTrim(\"  a  \")", Variant("a  ")},
    Case{"RTrim(\"  a  \")", Variant("  a")},
    Case{"Trim(\"  a  \")", Variant("a")},
    Case{"Trim(\"\ta\t\")", Variant("\ta\t")},     // blanks only
    Case{"Mid(\"abcdef\", 2, 3)", Variant("bcd")},
    Case{"Mid(\"abcdef\", 4)", Variant("def")},
    Case{"Mid(\"abc\", 9)", Variant("")},
    Case{"Replace(\"a-b-c\", \"-\", \"+\")", Variant("a+b+c")},
    Case{"Replace(\"a-b-c\", \"-\", \"\", 1, 1)", Variant("ab-c")},
    Case{"Replace(\"a-b-c\", \"-\", \"+\", 3)", Variant("b+c")},  // the text from start on
    Case{"Replace(\"aXbx\", \"x\", \"_\", 1, -1, 1)", Variant("a_b_")},
    Case{"Replace(\"abc\", \"\", \"x\")", Variant("abc")},
    Case{"Space(3)", Variant("   ")},
    Case{"StrComp(\"a\", \"b\")", i16(-1)},
    Case{"StrComp(\"a\", \"A\")", i16(1)},
    Case{"StrComp(\"a\", \"A\", 1)", i16(0)},
    Case{"StrComp(Null, \"A\")", Variant::null()},
    Case{"StrComp(\"é\", \"f\", 1)", i16(-1)},          // text order: accents by the locale
    Case{"StrComp(\"Zebra\", \"ábaco\", 1)", i16(1)},
    Case{"StrComp(\"ÉCOLE\", \"école\", 1)", i16(0)},
    Case{"StrComp(\"é\", \"f\")", i16(1)},              // binary order: by code
    Case{"String(3, \"xy\")", Variant("xxx")},
    Case{"String(2, 65)", Variant("AA")},
    Case{"String(2, 321)", Variant("AA")},
    Case{"String(2, Null)", Variant::null()},
    Case{"StrReverse(\"abc\")", Variant("cba")}));

INSTANTIATE_TEST_SUITE_P(Dates, Builtins, ::testing::Values(
    Case{"DateSerial(2024, 2, 30)", date(2024, 3, 1)},
    Case{"DateSerial(2024, 13, 1)", date(2025, 1, 1)},
    Case{"DateSerial(2024, 1, 0)", date(2023, 12, 31)},
    Case{"DateSerial(2024, -1, 1)", date(2023, 11, 1)},
    Case{"DateSerial(24, 1, 1)", date(2024, 1, 1)},
    Case{"DateSerial(95, 1, 1)", date(1995, 1, 1)},
    Case{"TimeSerial(14, 30, 0)", date(1899, 12, 30, 14, 30)},
    Case{"TimeSerial(0, 90, 0)", date(1899, 12, 30, 1, 30)},
    Case{"TimeSerial(25, 0, 0)", date(1899, 12, 31, 1, 0)},
    Case{"DateValue(\"3/15/2024 10:30\")", date(2024, 3, 15)},
    Case{"TimeValue(\"3/15/2024 10:30\")", date(1899, 12, 30, 10, 30)},
    Case{"TimeValue(\"10:30 PM\")", date(1899, 12, 30, 22, 30)},
    Case{"Year(#3/15/2024#)", i16(2024)},
    Case{"Month(\"3/15/2024\")", i16(3)},
    Case{"Day(#3/15/2024#)", i16(15)},
    Case{"Hour(#3/15/2024 14:05:09#)", i16(14)},
    Case{"Minute(#3/15/2024 14:05:09#)", i16(5)},
    Case{"Second(#3/15/2024 14:05:09#)", i16(9)},
    Case{"Year(Null)", Variant::null()},
    Case{"Weekday(#3/15/2024#)", i16(6)},       // a Friday
    Case{"Weekday(#3/15/2024#, 2)", i16(5)},
    Case{"DateAdd(\"m\", 1, #1/31/2024#)", date(2024, 2, 29)},
    Case{"DateAdd(\"yyyy\", 1, #2/29/2024#)", date(2025, 2, 28)},
    Case{"DateAdd(\"q\", 1, #1/15/2024#)", date(2024, 4, 15)},
    Case{"DateAdd(\"d\", -15, #3/15/2024#)", date(2024, 2, 29)},
    Case{"DateAdd(\"ww\", 2, #3/1/2024#)", date(2024, 3, 15)},
    Case{"DateAdd(\"h\", 12, #3/15/2024 14:00#)", date(2024, 3, 16, 2, 0)},
    Case{"DateAdd(\"n\", -30, #3/15/2024#)", date(2024, 3, 14, 23, 30)},
    Case{"DateAdd(\"s\", 61, #3/15/2024#)", date(2024, 3, 15, 0, 1, 1)},
    Case{"DateDiff(\"d\", #3/1/2024#, #3/15/2024#)", i32(14)},
    Case{"DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#)", i32(1)},
    Case{"DateDiff(\"m\", #1/31/2024#, #2/1/2024#)", i32(1)},
    Case{"DateDiff(\"q\", #3/31/2024#, #4/1/2024#)", i32(1)},
    Case{"DateDiff(\"w\", #3/1/2024#, #3/15/2024#)", i32(2)},
    Case{"DateDiff(\"ww\", #3/16/2024#, #3/17/2024#)", i32(1)}, // Saturday to Sunday crosses a week
    Case{"DateDiff(\"ww\", #3/17/2024#, #3/18/2024#, 2)", i32(1)},
    Case{"DateDiff(\"h\", #3/15/2024 10:59#, #3/15/2024 11:00#)", i32(1)},
    Case{"DateDiff(\"n\", #3/15/2024 10:00#, #3/15/2024 09:00#)", i32(-60)},
    Case{"DateDiff(\"s\", #3/15/2024#, #3/15/2024 00:01#)", i32(60)},
    Case{"DatePart(\"q\", #8/15/2024#)", i32(3)},
    Case{"DatePart(\"y\", #2/1/2024#)", i32(32)},
    Case{"DatePart(\"w\", #3/15/2024#)", i32(6)},
    Case{"DatePart(\"ww\", #1/1/2024#)", i32(1)},
    Case{"DatePart(\"ww\", #3/15/2024#)", i32(11)},
    Case{"DatePart(\"ww\", #1/1/2021#, 2, 2)", i32(53)},   // Friday: week 53 of 2020 under four days
    Case{"DatePart(\"ww\", #1/4/2021#, 2, 2)", i32(1)},
    Case{"DatePart(\"ww\", #1/3/2021#, 1, 3)", i32(1)},    // first full week starts on Sunday 3 January
    // Four days of the week in the new year make it the new year's week 1, December days too.
    Case{"DatePart(\"ww\", #12/29/2024#, 2, 2)", i32(52)},
    Case{"DatePart(\"ww\", #12/30/2024#, 2, 2)", i32(1)},
    Case{"DatePart(\"ww\", #12/31/2024#, 2, 2)", i32(1)},
    Case{"DatePart(\"ww\", #12/31/2025#, vbMonday, vbFirstFourDays)", i32(1)},
    Case{"DatePart(\"ww\", #12/31/2026#, 2, 2)", i32(53)},   // Thursday: 2026 has 53 weeks
    Case{"DatePart(\"ww\", #12/31/2024#)", i32(53)},          // the week of 1 January counts on
    Case{"DatePart(\"ww\", #12/31/2024#, 1, 3)", i32(52)},
    Case{"DatePart(\"h\", #3/15/2024 14:05#)", i32(14)},
    Case{"FormatDateTime(#3/15/2024 14:05:09#)", Variant("3/15/2024 2:05:09 PM")},
    Case{"FormatDateTime(#3/15/2024#, 1)", Variant("Friday, March 15, 2024")},
    Case{"FormatDateTime(#3/15/2024#, 2)", Variant("3/15/2024")},
    Case{"FormatDateTime(#14:05:09#, 3)", Variant("2:05:09 PM")},
    Case{"FormatDateTime(#14:05:09#, 4)", Variant("14:05")},
    Case{"FormatNumber(1234.567)", Variant("1,234.57")},
    Case{"FormatNumber(1234.5, 0)", Variant("1,235")},
    Case{"FormatNumber(-0.5, 1, 0)", Variant("-.5")},
    Case{"FormatNumber(-0.001, 2)", Variant("0.00")},        // rounds to zero: no sign
    Case{"FormatNumber(-2, 2, -1, -1)", Variant("(2.00)")},
    Case{"FormatNumber(1234, 1, -1, 0, 0)", Variant("1234.0")},
    // Without decimals there is no fraction to go bare: the units digit stays.
    Case{"FormatNumber(0, 0, vbFalse)", Variant("0")},
    Case{"FormatNumber(0.4, 0, vbFalse)", Variant("0")},
    Case{"FormatNumber(-0.4, 0, vbFalse)", Variant("0")},
    Case{"FormatNumber(0, 2, vbFalse)", Variant(".00")},
    Case{"FormatNumber(CSng(2.675), 2)", Variant("2.68")},  // the Single's own digits
    Case{"FormatNumber(CSng(2.2), 10)", Variant("2.2000000000")}));

INSTANTIATE_TEST_SUITE_P(CurrencyAndPercent, Builtins, ::testing::Values(
    Case{"FormatCurrency(1234.567)", Variant("$1,234.57")},
    Case{"FormatCurrency(-1234.5)", Variant("-$1,234.50")},
    Case{"FormatCurrency(-2, 0, vbUseDefault, vbTrue)", Variant("($2)")},
    Case{"FormatCurrency(0.5, 2, vbFalse)", Variant("$.50")},
    Case{"FormatCurrency(1234, 0, vbTrue, vbFalse, vbFalse)", Variant("$1234")},
    Case{"FormatCurrency(-0.001)", Variant("$0.00")},       // rounds to zero: no sign
    Case{"FormatCurrency(\"12.5\")", Variant("$12.50")},
    Case{"FormatCurrency(Empty)", Variant("$0.00")},
    Case{"FormatPercent(0.256)", Variant("25.60%")},
    Case{"FormatPercent(-0.5, 0, vbTrue, vbTrue)", Variant("(50%)")},
    Case{"FormatPercent(12.345, 1)", Variant("1,234.5%")},
    Case{"FormatPercent(12.345, 1, vbUseDefault, vbUseDefault, vbFalse)", Variant("1234.5%")},
    Case{"FormatPercent(0.001, 1, vbFalse)", Variant(".1%")},
    Case{"FormatCurrency(0.4, 0, vbFalse)", Variant("$0")},
    Case{"FormatPercent(0.004, 0, vbFalse)", Variant("0%")}));

INSTANTIATE_TEST_SUITE_P(Names, Builtins, ::testing::Values(
    Case{"MonthName(1)", Variant("January")},
    Case{"MonthName(12, True)", Variant("Dec")},
    Case{"MonthName(\"2\", False)", Variant("February")},
    Case{"MonthName(Month(#3/15/2024#))", Variant("March")},
    Case{"WeekdayName(1)", Variant("Sunday")},
    Case{"WeekdayName(1, True, vbMonday)", Variant("Mon")},
    Case{"WeekdayName(7, False, vbMonday)", Variant("Sunday")},
    Case{"WeekdayName(Weekday(#3/15/2024#))", Variant("Friday")}));

INSTANTIATE_TEST_SUITE_P(ColoursAndConversions, Builtins, ::testing::Values(
    Case{"RGB(255, 0, 0)", i32(255)},
    Case{"RGB(1, 2, 3)", i32(0x030201)},
    Case{"RGB(0, 0, 255) = vbBlue", Variant(true)},
    Case{"RGB(300, 256, 0)", i32(0xFFFF)},                  // above 255 counts as 255
    Case{"RGB(0.5, 1.5, 0)", i32(0x200)},
    Case{"CByte(255.4)", i16(255)},
    Case{"CByte(\"7\")", i16(7)},
    Case{"CByte(-0.5)", i16(0)},
    Case{"CCur(1.23456)", Variant(1.2346)},
    Case{"CCur(\"2.5\")", Variant(2.5)},
    Case{"CCur(True)", Variant(-1.0)},
    Case{"IsArray(Array())", Variant(true)},
    Case{"IsArray(\"a\")", Variant(false)},
    Case{"IsArray(Null)", Variant(false)},
    Case{"TypeName(Split(\"a\"))", Variant("Variant()")}));

INSTANTIATE_TEST_SUITE_P(Arrays, Builtins, ::testing::Values(
    Case{"Array(1, \"a\")(1)", Variant("a")},
    Case{"Array(1.5, 2)(0)", Variant(1.5)},
    Case{"UBound(Array())", i32(-1)},
    Case{"UBound(Array(1, 2, 3))", i32(2)},
    Case{"LBound(Array(1))", i32(0)},
    Case{"UBound(Split(\"a,b,c\", \",\"), 1)", i32(2)},
    Case{"Split(\"a b\")(1)", Variant("b")},
    Case{"Split(\"a,b,,c\", \",\")(2)", Variant("")},
    Case{"Split(\"a,b,c\", \",\", 2)(1)", Variant("b,c")},
    Case{"UBound(Split(\"a,b\", \",\", 0))", i32(-1)},
    Case{"UBound(Split(\"\"))", i32(-1)},
    Case{"Split(\"a,b\", \"\")(0)", Variant("a,b")},
    Case{"Split(\"aXbxc\", \"x\", -1, vbTextCompare)(2)", Variant("c")},
    Case{"UBound(Split(\"aXbxc\", \"x\"))", i32(1)},
    Case{"Split(12.5, \".\")(1)", Variant("5")},
    Case{"Split(\"1;2;3\", \";\")(UBound(Split(\"1;2;3\", \";\")))", Variant("3")},
    Case{"Join(Array(\"a\", 1, True))", Variant("a 1 True")},
    Case{"Join(Split(\"a,b,c\", \",\"), \"-\")", Variant("a-b-c")},
    Case{"Join(Array(), \"-\")", Variant("")},
    Case{"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\"), \"|\")", Variant("Banana")},
    Case{"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"A\", True, 1), \"|\")", Variant("apple|Banana")},
    Case{"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\", False), \"|\")", Variant("apple|cherry")},
    Case{"UBound(Filter(Array(\"a\"), \"z\"))", i32(-1)}));

INSTANTIATE_TEST_SUITE_P(EngineAndText, Builtins, ::testing::Values(
    Case{"Timer", Variant(52245.25f)},                      // the test clock reads 14:30:45.250
    Case{"ScriptEngine", Variant("VBScript")},
    Case{"ScriptEngineMajorVersion() >= 5", Variant(true)},
    Case{"Escape(\"a b&\xC3\xA9\xE2\x82\xAC\")", Variant("a%20b%26%E9%u20AC")},
    Case{"Escape(\"Az09@*_+-./\")", Variant("Az09@*_+-./")},
    Case{"Escape(Null)", Variant::null()},
    Case{"Unescape(\"a%20b%u20AC%E9\")", Variant("a b\xE2\x82\xAC\xC3\xA9")},
    Case{"Unescape(\"%zz%4%u12G4%\")", Variant("%zz%4%u12G4%")},  // no whole escape: kept
    Case{"Unescape(\"%u0041%4\")", Variant("A%4")},
    Case{"Unescape(Escape(\"x=\xE4\xB8\xAD;\"))", Variant("x=\xE4\xB8\xAD;")}));

// The byte functions over UTF-16, two bytes a character, low byte first.
INSTANTIATE_TEST_SUITE_P(Bytes, Builtins, ::testing::Values(
    Case{"LenB(\"abc\")", i32(6)},
    Case{"LenB(\"\")", i32(0)},
    Case{"LenB(Null)", Variant::null()},
    Case{"AscB(\"A\")", i16(65)},
    Case{"AscB(\"\xE2\x82\xAC\")", i16(0xAC)},           // U+20AC: its low byte
    Case{"LeftB(\"abc\", 4)", Variant("ab")},
    Case{"RightB(\"abc\", 2)", Variant("c")},
    Case{"RightB(\"abc\", 10)", Variant("abc")},
    Case{"MidB(\"abcd\", 3, 4)", Variant("bc")},
    Case{"MidB(\"abcd\", 5)", Variant("cd")},
    Case{"MidB(\"ab\", 9)", Variant("")},
    Case{"MidB(Null, 1)", Variant::null()},
    Case{"InStrB(\"abc\", \"c\")", i32(5)},
    Case{"InStrB(2, \"abc\", \"b\")", i32(3)},
    Case{"InStrB(\"abc\", \"B\")", i32(0)},
    Case{"InStrB(1, \"abc\", \"B\", vbTextCompare)", i32(3)},
    Case{"InStrB(\"\xE4\x84\x80\xC4\x80\", \"A\")", i32(2)}, // U+4100 U+0100 hold "A" across a boundary
    Case{"InStrB(\"abc\", \"\")", i32(1)},
    Case{"GetLocale()", i32(1033)}));

// f(1, , 2): a position left out takes the function's default, not Empty's value.
INSTANTIATE_TEST_SUITE_P(LeftOutArguments, Builtins, ::testing::Values(
    Case{"FormatCurrency(-2, , , vbTrue)", Variant("($2.00)")},
    Case{"FormatNumber(1234.5, , , , vbFalse)", Variant("1234.50")},
    Case{"FormatPercent(0.5, 0, )", Variant("50%")},
    Case{"Replace(\"a-b-c\", \"-\", \"+\", , 1)", Variant("a+b-c")},
    Case{"InStrRev(\"abcabc\", \"B\", , vbTextCompare)", i32(5)},
    Case{"Mid(\"abcdef\", 3, )", Variant("cdef")},
    Case{"Split(\"a b,c\", , , vbTextCompare)(1)", Variant("b,c")},
    Case{"Join(Filter(Array(\"Ab\", \"cd\"), \"a\", , vbTextCompare))", Variant("Ab")},
    Case{"WeekdayName(2, , vbMonday)", Variant("Tuesday")},
    Case{"DatePart(\"ww\", #1/1/2021#, , vbFirstFourDays)", i32(53)},
    Case{"Round(2.567, )", Variant(3.0)}));

class BuiltinErrors : public ScriptTest, public ::testing::WithParamInterface<std::pair<const char*, qint32>> {};

TEST_P(BuiltinErrors, Raise)
{
    EXPECT_EQ(errorOf(QString::fromUtf8(GetParam().first)), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BuiltinErrors, ::testing::Values(
    std::pair{"CDbl(\"abc\")", VbError::TypeMismatch},
    std::pair{"CInt(40000)", VbError::Overflow},
    std::pair{"CDate(\"nonsense\")", VbError::TypeMismatch},
    std::pair{"CStr(Null)", VbError::InvalidUseOfNull},
    std::pair{"Log(0)", VbError::InvalidProcedureCall},
    std::pair{"Sqr(-1)", VbError::InvalidProcedureCall},
    std::pair{"Exp(1000)", VbError::Overflow},
    std::pair{"Sgn(Null)", VbError::InvalidUseOfNull},
    std::pair{"Round(1.5, -1)", VbError::InvalidProcedureCall},
    std::pair{"Asc(\"\")", VbError::InvalidProcedureCall},
    std::pair{"Asc(Null)", VbError::InvalidUseOfNull},
    std::pair{"Chr(256)", VbError::InvalidProcedureCall},
    std::pair{"ChrW(65536)", VbError::InvalidProcedureCall},
    std::pair{"InStr(0, \"a\", \"a\")", VbError::InvalidProcedureCall},
    std::pair{"InStr(1, \"a\", \"a\", 2)", VbError::InvalidProcedureCall},
    std::pair{"InStrRev(\"a\", \"a\", 0)", VbError::InvalidProcedureCall},
    std::pair{"InStrRev(Null, \"a\")", VbError::InvalidUseOfNull},
    std::pair{"FormatDateTime(Null)", VbError::TypeMismatch},
    std::pair{"FormatDateTime(0.1, Null)", VbError::InvalidUseOfNull},
    std::pair{"FormatNumber(Null)", VbError::TypeMismatch},
    std::pair{"InStrRev(\"abcd\", Null, 2, 0)", VbError::InvalidUseOfNull},
    std::pair{"Left(\"a\", -1)", VbError::InvalidProcedureCall},
    std::pair{"LeftB(\"ab\", 3)", VbError::InvalidProcedureCall},    // a cut through a character
    std::pair{"MidB(\"ab\", 2)", VbError::InvalidProcedureCall},
    std::pair{"RightB(\"ab\", -1)", VbError::InvalidProcedureCall},
    std::pair{"AscB(\"\")", VbError::InvalidProcedureCall},
    std::pair{"InStrB(0, \"a\", \"a\")", VbError::InvalidProcedureCall},
    std::pair{"Mid(\"a\", 0)", VbError::InvalidProcedureCall},
    std::pair{"Replace(Null, \"a\", \"b\")", VbError::InvalidUseOfNull},
    std::pair{"Replace(\"a\", \"a\", \"b\", 0)", VbError::InvalidProcedureCall},
    std::pair{"Space(-1)", VbError::InvalidProcedureCall},
    std::pair{"String(-1, \"a\")", VbError::InvalidProcedureCall},
    std::pair{"String(1, \"\")", VbError::InvalidProcedureCall},
    std::pair{"StrReverse(Null)", VbError::InvalidUseOfNull},
    std::pair{"DateSerial(10000, 1, 1)", VbError::InvalidProcedureCall},
    std::pair{"DateValue(Null)", VbError::InvalidUseOfNull},
    std::pair{"Weekday(Date, 8)", VbError::InvalidProcedureCall},
    std::pair{"DateAdd(\"x\", 1, Date)", VbError::InvalidProcedureCall},
    std::pair{"DateAdd(\"yyyy\", 9000, Date)", VbError::InvalidProcedureCall},
    std::pair{"DateDiff(\"d\", Date, Date, 9)", VbError::InvalidProcedureCall},
    std::pair{"DatePart(\"ww\", Date, 1, 4)", VbError::InvalidProcedureCall},
    std::pair{"FormatDateTime(Date, 5)", VbError::InvalidProcedureCall},
    std::pair{"FormatNumber(\"x\")", VbError::TypeMismatch}));

INSTANTIATE_TEST_SUITE_P(StandardSet, BuiltinErrors, ::testing::Values(
    std::pair{"FormatCurrency(\"x\")", VbError::TypeMismatch},
    std::pair{"FormatCurrency(Null)", VbError::TypeMismatch},
    std::pair{"FormatCurrency(1, 100)", VbError::InvalidProcedureCall},
    std::pair{"FormatCurrency(1, 2, 3)", VbError::InvalidProcedureCall},
    std::pair{"FormatPercent(1, 2, -1, -1, 1)", VbError::InvalidProcedureCall},
    std::pair{"FormatPercent()", VbError::WrongNumberOfArguments},
    std::pair{"MonthName(0)", VbError::InvalidProcedureCall},
    std::pair{"MonthName(13)", VbError::InvalidProcedureCall},
    std::pair{"MonthName(Null)", VbError::InvalidUseOfNull},
    std::pair{"MonthName(1, Null)", VbError::InvalidUseOfNull},
    std::pair{"MonthName(1, \"x\")", VbError::TypeMismatch},
    std::pair{"WeekdayName(8)", VbError::InvalidProcedureCall},
    std::pair{"WeekdayName(1, False, 8)", VbError::InvalidProcedureCall},
    std::pair{"RGB(-1, 0, 0)", VbError::InvalidProcedureCall},
    std::pair{"RGB(1, 2)", VbError::WrongNumberOfArguments},
    std::pair{"RGB(1, 2, Null)", VbError::InvalidUseOfNull},
    std::pair{"CByte(256)", VbError::Overflow},
    std::pair{"CByte(-1)", VbError::Overflow},
    std::pair{"CByte(Null)", VbError::InvalidUseOfNull},
    std::pair{"CCur(1E+16)", VbError::Overflow},
    std::pair{"CCur(\"abc\")", VbError::TypeMismatch},
    std::pair{"UBound(\"a\")", VbError::TypeMismatch},
    std::pair{"UBound(Null)", VbError::TypeMismatch},
    std::pair{"UBound(Array(1), 2)", VbError::SubscriptOutOfRange},
    std::pair{"Array(1, 2)(2)", VbError::SubscriptOutOfRange},
    std::pair{"Array(1)(-1)", VbError::SubscriptOutOfRange},
    std::pair{"Array(1)(0, 0)", VbError::SubscriptOutOfRange},
    std::pair{"Array(1)()", VbError::SubscriptOutOfRange},
    std::pair{"Array(1)(Null)", VbError::InvalidUseOfNull},
    std::pair{"Split(\"a\")(1)", VbError::SubscriptOutOfRange},
    std::pair{"Left(\"ab\", 1)(0)", VbError::TypeMismatch},
    std::pair{"Split(Null)", VbError::InvalidUseOfNull},
    std::pair{"Split(\"a\", \",\", -2)", VbError::InvalidProcedureCall},
    std::pair{"Split(\"a\", \",\", 1, 2)", VbError::InvalidProcedureCall},
    std::pair{"Join(\"a\")", VbError::TypeMismatch},
    std::pair{"Join(Array(Array(1)))", VbError::TypeMismatch},
    std::pair{"Filter(\"a\", \"a\")", VbError::TypeMismatch},
    std::pair{"Len(Array(1))", VbError::TypeMismatch},
    std::pair{"Array(1) + 1", VbError::TypeMismatch},
    std::pair{"Rnd(Null)", VbError::InvalidUseOfNull},
    std::pair{"Timer(1)", VbError::WrongNumberOfArguments},
    std::pair{"Left(, 2)", VbError::WrongNumberOfArguments},      // a required argument left out
    std::pair{"DateAdd(\"d\", , Date)", VbError::WrongNumberOfArguments},
    std::pair{"Array(1)(, 0)", VbError::SubscriptOutOfRange}));

TEST_F(ScriptTest, EveryCatalogueFunctionExists)
{
    for (const char* name : {"CBool", "CDate", "CDbl", "CLng", "Date", "DateSerial", "DateValue", "Time",
                             "TimeSerial", "TimeValue", "Abs", "Atn", "Cos", "Exp", "Fix", "Int", "Log", "Round",
                             "Sgn", "Sin", "Sqr", "Tan", "IsDate", "IsNumeric", "Asc", "AscW", "Chr", "ChrW", "Hex",
                             "Oct", "InStr", "InStrRev", "LCase", "Left", "Len", "LTrim", "Mid", "Replace", "Right",
                             "RTrim", "Space", "StrComp", "String", "StrReverse", "Trim", "FormatCurrency",
                             "FormatPercent", "MonthName", "WeekdayName", "RGB", "CByte", "CCur", "IsArray"})
        EXPECT_NE(ScriptBuiltins::names().indexOf(QString::fromLatin1(name)), -1) << name;
}

// VB's generator: the same sequence in every fresh engine, a negative argument reseeds it.
TEST_F(ScriptTest, RndFollowsVbsSequence)
{
    const Variant first = eval(QStringLiteral("Rnd"));
    EXPECT_VARIANT(first, Variant(11837123.0f / 16777216.0f));
    EXPECT_VARIANT(eval(QStringLiteral("Rnd(0)")), first);
    const float second = eval(QStringLiteral("Rnd()")).toSingle();
    EXPECT_NE(second, first.toSingle());
    EXPECT_VARIANT(ScriptEngine().evaluate(QStringLiteral("Rnd(1)")), first);
    const Variant seeded = eval(QStringLiteral("Rnd(-1)"));
    EXPECT_VARIANT(seeded, Variant(3758214.0f / 16777216.0f));
    EXPECT_VARIANT(eval(QStringLiteral("Rnd(-1)")), seeded);
    for (int i = 0; i < 100; ++i) {
        const float r = eval(QStringLiteral("Rnd")).toSingle();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

// Names, digits, symbol and separators come from the region, as FormatNumber's do.
TEST_F(ScriptTest, StandardFunctionsFollowTheRegion)
{
    RegionalSettings portuguese = RegionalSettings::english();
    portuguese.decimalSeparator = QStringLiteral(",");
    portuguese.thousandsSeparator = QStringLiteral(".");
    portuguese.currencySymbol = QStringLiteral("\u20AC");
    portuguese.currencySymbolFirst = false;
    portuguese.currencySpace = true;
    portuguese.currencyDigits = 2;
    portuguese.firstDayOfWeek = Qt::Monday;
    portuguese.monthNames = QStringList{QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("mar\u00E7o"),
                                        QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
                                        QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
                                        QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    portuguese.monthShortNames = QStringList{QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                                             QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                                             QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                                             QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    portuguese.dayNames = QStringList{QStringLiteral("domingo"), QStringLiteral("segunda-feira"),
                                      QStringLiteral("ter\u00E7a-feira"), QStringLiteral("quarta-feira"),
                                      QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                                      QStringLiteral("s\u00E1bado")};
    portuguese.dayShortNames = QStringList{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                           QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                           QStringLiteral("s\u00E1b")};
    ScopedRegionalSettings scope(portuguese);
    const Case cases[] = {
        {"FormatCurrency(1234.5)", Variant("1.234,50 \u20AC")},
        {"FormatCurrency(-1234.4, 0)", Variant("-1.234 \u20AC")},
        {"FormatCurrency(-1, 1, vbTrue, vbTrue)", Variant("(1,0 \u20AC)")},
        {"FormatPercent(0.256)", Variant("25,60%")},
        {"FormatPercent(\"0,5\", 0)", Variant("50%")},
        {"MonthName(3)", Variant("mar\u00E7o")},
        {"MonthName(3, True)", Variant("mar")},
        {"WeekdayName(1)", Variant("domingo")},         // Sunday first unless told otherwise
        {"WeekdayName(1, True, vbUseSystemDayOfWeek)", Variant("seg")}, // the region's week starts on Monday
        {"WeekdayName(Weekday(#3/16/2024#, 0), False, 0)", Variant("s\u00E1bado")},
        {"CCur(\"2,5\")", Variant(2.5)},
        {"Split(\"1,5;2\", \";\")(0) * 2", Variant(3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_VARIANT(eval(QString::fromUtf8(c.text)), c.expected);
    }
    // A currency without cents: FormatCurrency's default digits are the region's.
    portuguese.currencyDigits = 0;
    ScopedRegionalSettings noCents(portuguese);
    EXPECT_VARIANT(eval(QStringLiteral("FormatCurrency(1234.4)")), Variant("1.234 \u20AC"));
    EXPECT_VARIANT(eval(QStringLiteral("FormatCurrency(1.5, 1)")), Variant("1,5 \u20AC"));
    EXPECT_VARIANT(eval(QStringLiteral("FormatNumber(1.5)")), Variant("1,50"));
}

// Texts that grow are measured against the limit before they are built.
TEST(ScriptBuiltinLimits, GrowingTextsStopAtTheStringLimit)
{
    ScriptLimits limits;
    limits.maxStringLength = 10;
    ScriptEngine engine(limits);
    EXPECT_EQ(engine.evaluate(QStringLiteral("Escape(\"abcdefg \")")).toString(), QStringLiteral("abcdefg%20"));
    EXPECT_EQ(engine.evaluate(QStringLiteral("Join(Array(\"abcd\", \"efgh\"), \"-\")")).toString(),
              QStringLiteral("abcd-efgh"));
    for (const char* text : {"Escape(\"    \")", "Join(Array(\"abcdef\", \"ghijk\"), \"\")"}) {
        try {
            engine.evaluate(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, VbError::OutOfStringSpace) << text;
        }
    }
}

TEST_F(ScriptTest, GetLocaleAnswersTheRegionsWindowsId)
{
    const struct {
        QLocale locale;
        qint32 id;
    } cases[] = {{QLocale(QLocale::German, QLocale::Germany), 1031},
                 {QLocale(QLocale::Portuguese, QLocale::Portugal), 2070},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), 2057},
                 {QLocale(QLocale::Asturian, QLocale::Spain), 4096}}; // no id of its own
    for (const auto& c : cases) {
        ScopedRegionalSettings region{RegionalSettings::fromLocale(c.locale)};
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_VARIANT(eval(QStringLiteral("GetLocale")), Variant(c.id));
    }
}

TEST_F(ScriptTest, DatesFollowTheRegionalOrder)
{
    RegionalSettings portuguese = RegionalSettings::english();
    portuguese.shortDatePattern = QStringLiteral("dd-MM-yyyy");
    portuguese.dateSeparator = QStringLiteral("-");
    ScopedRegionalSettings scope(portuguese);
    EXPECT_VARIANT(eval(QStringLiteral("CDate(\"03-04-2024\")")), date(2024, 4, 3));
    EXPECT_VARIANT(eval(QStringLiteral("#03/04/2024#")), date(2024, 3, 4)); // literals stay month first
    EXPECT_VARIANT(eval(QStringLiteral("CStr(#3/4/2024#)")), Variant("04-03-2024"));
}

// A day and a month without a year are of this year, named months as numeric ones.
TEST_F(ScriptTest, DatesWithoutAYearAreOfThisYear)
{
    const int year = QDate::currentDate().year();
    const Case cases[] = {
        {"CDate(\"March 15\")", date(year, 3, 15)},
        {"CDate(\"15 March\")", date(year, 3, 15)},
        {"DateValue(\"Dec 30\")", date(year, 12, 30)},
        {"CDate(\"15-Mar\")", date(year, 3, 15)},
        {"CDate(\"3/15\")", date(year, 3, 15)},
        {"CDate(\"March 15 14:05\")", date(year, 3, 15, 14, 5)},
        {"IsDate(\"May 5\")", Variant(true)},
        {"IsDate(\"15 AM\")", Variant(false)},
        {"IsDate(\"March 32\")", Variant(false)},
        {"CDate(\"March 15, 2024\")", date(2024, 3, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_VARIANT(eval(QString::fromUtf8(c.text)), c.expected);
    }
}

// Summer time begins at 01:00 on the last Sunday of March: a date at 01:30 that day has no
// local moment, yet its text, its parts and its arithmetic are those of its day and time.
TEST_F(ScriptTest, DatesWhoseTimeTheLocalClockSkipsKeepTheirDayAndTime)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    const Case cases[] = {
        {"CStr(#3/29/2026 01:30#)", Variant("3/29/2026 1:30:00 AM")},
        {"#3/29/2026 01:30# & \"\"", Variant("3/29/2026 1:30:00 AM")},
        {"CStr(CDate(\"3/29/2026 01:00:15\"))", Variant("3/29/2026 1:00:15 AM")},
        {"FormatDateTime(#3/29/2026 01:30#)", Variant("3/29/2026 1:30:00 AM")},
        {"FormatDateTime(#3/29/2026 01:30#, vbLongDate)", Variant("Sunday, March 29, 2026")},
        {"FormatDateTime(#3/29/2026 01:30#, vbLongTime)", Variant("1:30:00 AM")},
        {"FormatDateTime(#3/29/2026 01:30#, vbShortTime)", Variant("01:30")},
        {"Hour(#3/29/2026 01:30#)", i16(1)},
        {"Minute(#3/29/2026 01:59:58#)", i16(59)},
        {"Second(#3/29/2026 01:59:58#)", i16(58)},
        {"DatePart(\"h\", #3/29/2026 01:30#)", i32(1)},
        {"TimeValue(#3/29/2026 01:30#)", date(1899, 12, 30, 1, 30)},
        {"DateAdd(\"n\", 1, #3/29/2026 01:30#)", date(2026, 3, 29, 1, 31)},
        {"DateAdd(\"h\", 1, #3/29/2026 00:30#)", date(2026, 3, 29, 1, 30)},
        {"DateAdd(\"d\", -1, #3/29/2026 01:30#)", date(2026, 3, 28, 1, 30)},
        {"DateDiff(\"n\", #3/29/2026 00:30#, #3/29/2026 02:30#)", i32(120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_VARIANT(eval(QString::fromUtf8(c.text)), c.expected);
    }
}

} // namespace
