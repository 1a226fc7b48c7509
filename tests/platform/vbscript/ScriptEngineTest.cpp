#include "ScriptTestSupport.h"

#include "OleDate.h"
#include "ScriptErrors.h"
#include "ScriptFormat.h"
#include "ScriptOperators.h"

namespace {

Variant i16(int v) { return Variant(qint16(v)); }
Variant i32(qint32 v) { return Variant(v); }
Variant date(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return Variant::fromDate(OleDate::fromDateTime(QDate(y, m, d), QTime(h, n, s)));
}

class Grammar : public ScriptTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Grammar, EvaluatesTo)
{
    EXPECT_VARIANT(eval(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Literals, Grammar, ::testing::Values(
    Case{"32767", i16(32767)},
    Case{"32768", i32(32768)},
    Case{"-32768", i32(-32768)},
    Case{"2147483648", Variant(2147483648.0)},
    Case{"&HFF", i16(255)},
    Case{"&HFFFF", i16(-1)},
    Case{"&H10000", i32(65536)},
    Case{"&hFFFFFFFF", i32(-1)},
    Case{"&O17", i16(15)},
    Case{"&H8000", i16(-32768)},
    Case{"&H8000&", i32(32768)},
    Case{"&HFFFF&", i32(65535)},
    Case{"&hff&", i16(255)},                // an Integer still when it fits one
    Case{"&HFFFFFFFF&", i16(-1)},
    Case{"&H10000&", i32(65536)},
    Case{"&O177777&", i32(65535)},
    Case{"&HFF& & \"x\"", Variant("255x")},
    Case{"1.5", Variant(1.5)},
    Case{".5", Variant(0.5)},
    Case{"1E3", Variant(1000.0)},
    Case{"2.5e-1", Variant(0.25)},
    Case{"\"say \"\"hi\"\"\"", Variant("say \"hi\"")},
    Case{"\"\"", Variant("")},
    Case{"#3/15/2024#", date(2024, 3, 15)},
    Case{"#2024-03-15 10:30:00#", date(2024, 3, 15, 10, 30)},
    Case{"#10:30:00 PM#", date(1899, 12, 30, 22, 30)},
    Case{"True", Variant(true)},
    Case{"false", Variant(false)},
    Case{"Empty", Variant()},
    Case{"Null", Variant::null()},
    Case{"Nothing Is Nothing", Variant(true)}));

INSTANTIATE_TEST_SUITE_P(Precedence, Grammar, ::testing::Values(
    Case{"-2^2", Variant(4.0)},           // a sign binds tighter than ^
    Case{"-3^2", Variant(9.0)},
    Case{"2*-3^2", Variant(18.0)},
    Case{"10 - 2^2", Variant(6.0)},
    Case{"2 ^ -1 ^ 2", Variant(0.25)},    // (2^-1)^2
    Case{"-Not 0", i16(1)},
    Case{"2^-1", Variant(0.5)},
    Case{"2^3^2", Variant(64.0)},
    Case{"1 + 2 * 3", i16(7)},
    Case{"(1 + 2) * 3", i16(9)},
    Case{"7 \\ 2 * 2", i16(1)},         // * before \: 7 \ 4
    Case{"7 Mod 3 \\ 2", i16(0)},      // \ before Mod: 7 Mod 1
    Case{"5 - 7 Mod 4", i16(2)},       // Mod before -
    Case{"1 + 2 & 3", Variant("33")},  // + before &
    Case{"1 & 2 = \"12\"", Variant(true)},
    Case{"Not 1 = 2", Variant(true)},
    Case{"Not 0 And 0", i16(0)},       // Not before And: (-1) And 0
    Case{"True Or False And False", Variant(true)},
    Case{"True Xor True Or True", Variant(false)}, // Or before Xor
    Case{"False Eqv True Xor True", Variant(true)}, // Xor before Eqv
    Case{"False Imp False Eqv True", Variant(true)}, // Eqv before Imp
    Case{"1 < 2 < 3", Variant(true)},  // (True) < 3: -1 < 3
    Case{"10 - 2 - 3", i16(5)},
    Case{"2 * -3", i16(-6)},
    Case{"- -3", i16(3)},
    Case{"1 + _\n 2", i16(3)},
    Case{"1 + 2 \r\n", i16(3)}));

// Texts in which nearly every token makes a node of its own (an index after a bracket, gaps
// after commas, prefixes): a parsed text's store is sized from its tokens, so these fill it.
INSTANTIATE_TEST_SUITE_P(DenseTexts, Grammar, ::testing::Values(
    Case{"(Array(1, 2))(1)", i16(2)},
    Case{"Array(Array(1, 2))(0)(1)", i16(2)},
    Case{"Split(\"x y\", , )(1)", Variant("y")},
    Case{"Not Not -1", i16(-1)},
    Case{"-(-(1))", i16(1)},
    Case{"Len(Left(\"abc\", 2) & Mid(\"xyz\", 2, ))", i32(4)}));

// The intrinsic constants are values, in any letter case; before them a line break or a week
// code written this way was an undeclared name, so an empty text or the system's week.
INSTANTIATE_TEST_SUITE_P(IntrinsicConstants, Grammar, ::testing::Values(
    Case{"\"a\" & vbCrLf & \"b\"", Variant("a\r\nb")},
    Case{"VBNEWLINE = vbCr & vbLf", Variant(true)},
    Case{"Len(vbTab & vbNullString)", i32(1)},
    Case{"vbRed", i32(255)},
    Case{"vbBlue + vbGreen", i32(0xFFFF00)},
    Case{"Weekday(#2/29/2024#, vbMonday)", i16(4)},
    Case{"StrComp(\"a\", \"A\", vbTextCompare)", i16(0)},
    Case{"FormatDateTime(#2/29/2024 1:05 PM#, vbShortTime)", Variant("13:05")},
    Case{"VarType(\"x\") = vbString", Variant(true)},
    Case{"vbObjectError + 6400", i32(qint32(0x80040000) + 6400)}));

TEST_F(ScriptTest, ALineBreakEndsTheExpression)
{
    EXPECT_EQ(errorOf(QStringLiteral("1 +\n 2")), ScriptErrors::ExpectedEndOfStatement);
    EXPECT_EQ(errorOf(QStringLiteral("1\n2")), ScriptErrors::ExpectedEndOfStatement);
    EXPECT_VARIANT(eval(QStringLiteral("\"a\" & _\r\n \"b\"")), Variant("ab"));
}

class CompileErrors : public ScriptTest, public ::testing::WithParamInterface<std::pair<const char*, qint32>> {};

TEST_P(CompileErrors, RaiseTheirNumber)
{
    try {
        engine.evaluate(QString::fromUtf8(GetParam().first));
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, GetParam().second);
        if (e.number > 1000) {
            EXPECT_EQ(e.source, QStringLiteral("VBScript compilation error"));
        }
        EXPECT_FALSE(e.description.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CompileErrors, ::testing::Values(
    std::pair{"1 +", ScriptErrors::SyntaxError},
    std::pair{"(1 + 2", ScriptErrors::ExpectedCloseParen},
    std::pair{"Left(\"a\", 1", ScriptErrors::ExpectedCloseParen},
    std::pair{"1 2", ScriptErrors::ExpectedEndOfStatement},
    std::pair{"\"open", ScriptErrors::UnterminatedString},
    std::pair{"1 ? 2", ScriptErrors::InvalidCharacter},
    std::pair{"x = 1 : y", ScriptErrors::InvalidCharacter},
    std::pair{"1e", ScriptErrors::InvalidNumber},
    std::pair{"&H1FFFFFFFF", ScriptErrors::InvalidNumber},
    std::pair{"oDf.", ScriptErrors::ExpectedIdentifier},
    std::pair{"#not a date#", ScriptErrors::SyntaxError},
    std::pair{"Dim x", ScriptErrors::SyntaxError},
    std::pair{"If 1 Then 2", ScriptErrors::SyntaxError},
    std::pair{"New Thing", ScriptErrors::SyntaxError},
    std::pair{"And", ScriptErrors::SyntaxError}));

class Objects : public ScriptTest {
protected:
    std::shared_ptr<TestFields> fields = std::make_shared<TestFields>();
    std::shared_ptr<TestLibrary> library = std::make_shared<TestLibrary>();

    Objects()
    {
        fields->set(QStringLiteral("Total"), Variant(100.0));
        fields->set(QStringLiteral("Name"), Variant("ana"));
        fields->set(QStringLiteral("Qty"), Variant("15"));
        engine.addObject(QStringLiteral("oDf"), fields, false);
        engine.addObject(QStringLiteral("oFunctions"), library, true);
    }
};

TEST_F(Objects, MemberChainsCallZeroArgumentMethodsBare)
{
    EXPECT_VARIANT(eval(QStringLiteral("oDf.item(\"Total\").getValue * 1.23 + 5")), Variant(128.0));
    EXPECT_VARIANT(eval(QStringLiteral("ODF.Item(\"name\").GETVALUE()")), Variant("ana"));
    EXPECT_VARIANT(eval(QStringLiteral("Mid(UCase(oDf.item(\"Name\").getValue), 1, 2)")), Variant("AN"));
    EXPECT_VARIANT(eval(QStringLiteral("TypeName(oDf.item(\"Name\"))")), Variant("clsDataField"));
}

// f(1, , 2): a position left out takes the default of a member's parameter.
TEST_F(Objects, LeftOutArgumentsOfMembersTakeTheirDefaults)
{
    EXPECT_VARIANT(eval(QStringLiteral("pad(\"ab\", )")), Variant("abab"));
    EXPECT_VARIANT(eval(QStringLiteral("oFunctions.pad(\"ab\",)")), Variant("abab"));
    EXPECT_EQ(errorOf(QStringLiteral("pad(\"ab\", , )")), VbError::WrongNumberOfArguments);
    EXPECT_EQ(errorOf(QStringLiteral("pad(\"ab\", , 1")), ScriptErrors::ExpectedCloseParen);
}

TEST_F(Objects, GlobalMembersAreCalledWithoutPrefixAndShadowBuiltIns)
{
    EXPECT_VARIANT(eval(QStringLiteral("IIf_(oDf.item(\"Qty\").getValue > 10, \"many\", \"few\")")), Variant("many"));
    EXPECT_VARIANT(eval(QStringLiteral("sum(0, \"2.5\") + SUM(0, 1)")), Variant(6.0));
    EXPECT_VARIANT(eval(QStringLiteral("pageNumber")), i16(3));
    EXPECT_VARIANT(eval(QStringLiteral("pageNumber()")), i16(3));
    EXPECT_VARIANT(eval(QStringLiteral("oFunctions.pad(\"ab\")")), Variant("abab"));
    EXPECT_VARIANT(eval(QStringLiteral("pad(\"ab\", 3)")), Variant("ababab"));
    EXPECT_VARIANT(eval(QStringLiteral("pad(\"ab\", Empty)")), Variant("abab")); // Empty takes the default
    EXPECT_VARIANT(eval(QStringLiteral("Left(\"abc\")")), Variant("mine"));
    EXPECT_VARIANT(eval(QStringLiteral("oDf Is oDF")), Variant(true));
    EXPECT_VARIANT(eval(QStringLiteral("Nothingness Is Nothing")), Variant(true));
}

TEST_F(Objects, UndeclaredNamesAreEmptyButUnknownCallsFail)
{
    EXPECT_VARIANT(eval(QStringLiteral("misspelt")), Variant());
    EXPECT_VARIANT(eval(QStringLiteral("misspelt & \"x\"")), Variant("x"));
    EXPECT_EQ(errorOf(QStringLiteral("misspelt(1)")), VbError::TypeMismatch);
    EXPECT_EQ(errorOf(QStringLiteral("misspelt()")), VbError::TypeMismatch);
}

class RuntimeErrors : public Objects, public ::testing::WithParamInterface<std::pair<const char*, qint32>> {};

TEST_P(RuntimeErrors, RaiseTheVbNumber)
{
    try {
        engine.evaluate(QString::fromUtf8(GetParam().first));
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, GetParam().second);
        EXPECT_EQ(e.source, QStringLiteral("VBScript runtime error"));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RuntimeErrors, ::testing::Values(
    std::pair{"Nothing.getValue", VbError::ObjectRequired},
    std::pair{"Empty.getValue", VbError::ObjectRequired},
    std::pair{"misspelt.getValue", VbError::ObjectRequired},
    std::pair{"Nothingness.x", VbError::ObjectRequired},
    std::pair{"\"text\".Length", VbError::ObjectRequired},
    std::pair{"oDf.nosuch", VbError::ObjectDoesNotSupport},
    std::pair{"oDf(1)", VbError::ObjectDoesNotSupport},
    std::pair{"oDf.item", VbError::WrongNumberOfArguments},
    std::pair{"oDf.item(\"a\", \"b\")", VbError::WrongNumberOfArguments},
    std::pair{"IIf_(1, 2)", VbError::WrongNumberOfArguments},
    std::pair{"Left(\"a\", 1, 2, 3)", VbError::WrongNumberOfArguments},
    std::pair{"Len", VbError::WrongNumberOfArguments},
    std::pair{"sum(0, \"abc\")", VbError::TypeMismatch},
    std::pair{"sum(40000, 1)", VbError::Overflow},
    std::pair{"oDf.item(Nothing)", VbError::TypeMismatch},
    std::pair{"1 / 0", VbError::DivisionByZero},
    std::pair{"5 \\ 0", VbError::DivisionByZero},
    std::pair{"5 Mod 0", VbError::DivisionByZero},
    std::pair{"1 Is Nothing", VbError::ObjectRequired},
    std::pair{"CLng(Null)", VbError::InvalidUseOfNull},
    std::pair{"oDf + 1", VbError::TypeMismatch}));

TEST_F(Objects, ErrorsOfCalledMembersPassThroughUnchanged)
{
    try {
        engine.evaluate(QStringLiteral("1 + fail"));
        FAIL();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(6800));
        EXPECT_EQ(e.source, QStringLiteral("Lib.fail()"));
        EXPECT_EQ(e.description, QStringLiteral("failed here"));
    }
    try {
        engine.evaluate(QStringLiteral("oDf.item(\"missing\").getValue"));
        FAIL();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, 5);
        EXPECT_EQ(e.source, QStringLiteral("clsDataFields.item"));
    }
}

// A library whose members fail inside the platform's own conversions and operators, which
// name no source of their own, as the designer's FStr and current-value arithmetic do.
class PlatformLibrary : public Dispatch {
public:
    PlatformLibrary()
    {
        defineMethod(QStringLiteral("FStr"), {param("value"), param("format", VarType::String)},
                     [](VariantList& a) { return ScriptFormat::format(a[0], a[1].toString()); });
        defineMethod(QStringLiteral("halve"), {param("value")},
                     [](VariantList& a) { return ScriptOperators::divide(a[0], Variant(qint16(0))); });
        defineMethod(QStringLiteral("nothingToDivide"), {},
                     [](VariantList&) { return ScriptOperators::divide(Variant(qint16(1)), Variant(qint16(0))); });
    }
};

TEST_F(ScriptTest, ErrorsOfCalledMembersWithoutSourceNameTheEngine)
{
    engine.addObject(QStringLiteral("oLib"), std::make_shared<PlatformLibrary>(), true);
    const std::pair<const char*, qint32> cases[] = {
        {"FStr(Array(1, 2), \"0.00\")", VbError::TypeMismatch},
        {"halve(4)", VbError::DivisionByZero},
        {"1 + nothingToDivide", VbError::DivisionByZero},
        {"oLib.nothingToDivide()", VbError::DivisionByZero},
    };
    for (const auto& [text, number] : cases) {
        try {
            engine.evaluate(QString::fromUtf8(text));
            ADD_FAILURE() << text << ": no error";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, number) << text;
            EXPECT_EQ(e.source, QStringLiteral("VBScript runtime error")) << text;
            EXPECT_EQ(e.description, VbError::description(number)) << text;
        }
    }
}

TEST_F(Objects, ResetForgetsObjectsButKeepsParsedTexts)
{
    EXPECT_VARIANT(eval(QStringLiteral("pageNumber")), i16(3));
    const qsizetype cached = engine.cachedTexts();
    engine.reset();
    EXPECT_VARIANT(eval(QStringLiteral("pageNumber")), Variant()); // an undeclared name again
    EXPECT_EQ(errorOf(QStringLiteral("oDf.item(\"Total\").getValue")), VbError::ObjectRequired);
    EXPECT_EQ(engine.cachedTexts(), cached + 1);
    engine.addObject(QStringLiteral("oDf"), fields, false);
    EXPECT_VARIANT(eval(QStringLiteral("oDf.item(\"Total\").getValue")), Variant(100.0));
}

TEST_F(Objects, AddObjectChecksItsArguments)
{
    const auto numberOf = [&](auto f) {
        try {
            f();
        } catch (const RaisedError& e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(numberOf([&] { engine.addObject(QStringLiteral("ODF"), fields, false); }), VbError::KeyAlreadyExists);
    EXPECT_EQ(numberOf([&] { engine.addObject(QStringLiteral("x"), nullptr, false); }), VbError::ObjectRequired);
    EXPECT_EQ(numberOf([&] { engine.addObject(QStringLiteral("1x"), fields, false); }), VbError::InvalidProcedureCall);
}

// A host member that resets the engine it is called from, as an evaluator that re-enters.
class Resetting : public Dispatch {
public:
    explicit Resetting(ScriptEngine& engine) : m_engine(engine)
    {
        defineMethod(QStringLiteral("again"), {}, [this](VariantList&) {
            m_engine.reset();
            return Variant(m_answer);
        });
    }

private:
    ScriptEngine& m_engine;
    QString m_answer = QStringLiteral("still here");
};

TEST_F(ScriptTest, AnObjectOutlivesAResetByItsOwnMember)
{
    engine.addObject(QStringLiteral("lib"), std::make_shared<Resetting>(engine), true);
    EXPECT_VARIANT(eval(QStringLiteral("again & \"\"")), Variant("still here"));
    EXPECT_VARIANT(eval(QStringLiteral("again")), Variant()); // forgotten
    // An object added by its name, called by it, and nothing else holding it.
    engine.addObject(QStringLiteral("o"), std::make_shared<Resetting>(engine), false);
    EXPECT_VARIANT(eval(QStringLiteral("o.again & Len(\"ab\")")), Variant("still here2"));
}

// A member that evaluates other texts through the engine that called it, whose cache holds one.
class Reentering : public Dispatch {
public:
    explicit Reentering(ScriptEngine& engine) : m_engine(engine)
    {
        defineMethod(QStringLiteral("inner"), {}, [this](VariantList&) {
            return Variant(m_engine.evaluate(QStringLiteral("1 + 1")).toString() +
                           m_engine.evaluate(QStringLiteral("\"x\" & 2")).toString());
        });
    }

private:
    ScriptEngine& m_engine;
};

TEST(ScriptReentry, ATextRunsOnWhileItsCallsDropItFromTheCache)
{
    ScriptLimits limits;
    limits.maxCachedTexts = 1;
    ScriptEngine engine(limits);
    engine.addObject(QStringLiteral("lib"), std::make_shared<Reentering>(engine), true);
    for (int round = 0; round < 2; ++round) {
        EXPECT_VARIANT(engine.evaluate(QStringLiteral("inner & Mid(\"abc\", 2) & inner")), Variant("2x2bc2x2"));
        EXPECT_EQ(engine.cachedTexts(), 1);
    }
}

// Members that do what they may to the argument list they were given: write into an
// argument, empty the list, keep a copy of it.
class Scribbling : public Dispatch {
public:
    Scribbling()
    {
        const Param any(QStringLiteral("x"));
        defineMethod(QStringLiteral("overwrite"), {any, any}, [](VariantList& a) {
            const Variant seen = Variant(a[0].toString() + a[1].toString());
            a[0] = Variant("written");
            a[1] = Variant(qint16(7));
            return seen;
        });
        defineMethod(QStringLiteral("empty"), {any, any}, [](VariantList& a) {
            const Variant seen = Variant(a[0].toString() + a[1].toString());
            a.clear();
            return seen;
        });
        defineMethod(QStringLiteral("keep"), {any, any}, [this](VariantList& a) {
            m_kept = a;
            return Variant(a[0].toString() + a[1].toString());
        });
    }

private:
    VariantList m_kept;
};

TEST_F(ScriptTest, ALiteralArgumentReadsAsWrittenWhateverTheLastCallDidToIt)
{
    engine.addObject(QStringLiteral("o"), std::make_shared<Scribbling>(), false);
    for (const char* member : {"overwrite", "empty", "keep"}) {
        SCOPED_TRACE(member);
        const QString call = QStringLiteral("o.%1(\"ab\", \"cd\")").arg(QLatin1String(member));
        for (int round = 0; round < 3; ++round)
            EXPECT_VARIANT(eval(call + QStringLiteral(" & ") + call), Variant("abcdabcd"));
        EXPECT_VARIANT(eval(QStringLiteral("o.%1(\"x\", 1)").arg(QLatin1String(member))), Variant("x1"));
    }
}

// Left cuts a text held nowhere else where it is: a field's value and a cached literal stay.
TEST_F(ScriptTest, ACutTextLeavesWhereItCameFromAsItWas)
{
    const auto fields = std::make_shared<TestFields>();
    fields->set(QStringLiteral("Name"), Variant("espresso doppio"));
    engine.addObject(QStringLiteral("oDf"), fields, false);
    const QString field = QStringLiteral("oDf.item(\"Name\").getValue");
    for (int round = 0; round < 2; ++round) {
        EXPECT_VARIANT(eval(QStringLiteral("Left(%1, 3) & Left(UCase(%1), 4) & %1").arg(field)),
                       Variant("espESPRespresso doppio"));
        EXPECT_VARIANT(eval(QStringLiteral("Left(\"abcdef\", 2) & Left(\"abcdef\", 9)")), Variant("ababcdef"));
    }
}

// Objects of two classes with one member name at different positions, and a class that
// learns a member after it was added: what an evaluation found last never answers for
// another object, or for a name that now resolves elsewhere.
class Shaped : public Dispatch {
public:
    Shaped(int padding, Variant value)
    {
        for (int i = 0; i < padding; ++i)
            defineProperty(QStringLiteral("pad%1").arg(i), [] { return Variant(); });
        defineProperty(QStringLiteral("v"), [value] { return value; });
    }
    void learn(const QString& name, Variant value)
    {
        defineMethod(name, {Param(QStringLiteral("x"), VarType::Variant, true)}, [value](VariantList&) { return value; });
    }
};

class Alternating : public Dispatch {
public:
    Alternating()
    {
        defineMethod(QStringLiteral("next"), {}, [this](VariantList&) {
            return Variant(std::static_pointer_cast<Dispatch>(m_shapes[m_turn++ % 3]));
        });
    }

private:
    std::shared_ptr<Shaped> m_shapes[3] = {std::make_shared<Shaped>(0, Variant("first")),
                                           std::make_shared<Shaped>(3, Variant("second")),
                                           std::make_shared<Shaped>(1, Variant(qint16(3)))};
    int m_turn = 0;
};

TEST_F(ScriptTest, AMemberIsFoundAnewOnEachObject)
{
    engine.addObject(QStringLiteral("o"), std::make_shared<Alternating>(), false);
    const QString text = QStringLiteral("o.next.v");
    for (int round = 0; round < 2; ++round) {
        EXPECT_VARIANT(eval(text), Variant("first"));
        EXPECT_VARIANT(eval(text), Variant("second"));
        EXPECT_VARIANT(eval(text), Variant(qint16(3)));
    }
}

TEST_F(ScriptTest, ANameResolvesAnewWhenTheObjectsChange)
{
    const auto early = std::make_shared<Shaped>(2, Variant("early"));
    const auto late = std::make_shared<Shaped>(0, Variant("late"));
    engine.addObject(QStringLiteral("a"), early, true);
    const QString v = QStringLiteral("v"), len = QStringLiteral("Len(\"abc\")"), w = QStringLiteral("w");
    EXPECT_VARIANT(eval(v), Variant("early"));
    EXPECT_VARIANT(eval(len), i32(3));
    EXPECT_VARIANT(eval(w), Variant());

    // A global that learns a member shadows the built-in and the undeclared name.
    early->learn(QStringLiteral("Len"), Variant("mine"));
    early->learn(QStringLiteral("w"), Variant("learnt"));
    EXPECT_VARIANT(eval(len), Variant("mine"));
    EXPECT_VARIANT(eval(w), Variant("learnt"));

    // An object added by the name wins over a global member; after a reset, another global answers.
    engine.addObject(QStringLiteral("v"), late, false);
    EXPECT_VARIANT(eval(QStringLiteral("TypeName(v)")), Variant("Object"));
    EXPECT_TRUE(eval(v).isObject());
    engine.reset();
    engine.addObject(QStringLiteral("b"), late, true);
    EXPECT_VARIANT(eval(v), Variant("late"));
    EXPECT_VARIANT(eval(len), i32(3));
}

// A host that resets the engine and adds its objects again before each evaluation, as the
// designer's evaluator does: the same objects answer as before, others as they are now.
TEST_F(ScriptTest, ObjectsAddedAgainAfterAResetAnswerAsTheyAre)
{
    const auto early = std::make_shared<Shaped>(2, Variant("early"));
    const auto late = std::make_shared<Shaped>(0, Variant("late"));
    const QString v = QStringLiteral("v");
    const auto objects = [&](std::initializer_list<std::pair<const char*, std::shared_ptr<Shaped>>> added) {
        engine.reset();
        for (const auto& [name, object] : added)
            engine.addObject(QString::fromLatin1(name), object, true);
    };
    for (int round = 0; round < 2; ++round) {
        objects({{"x", early}, {"y", late}});
        EXPECT_VARIANT(eval(v), Variant("early"));
        objects({{"y", late}, {"x", early}});
        EXPECT_VARIANT(eval(v), Variant("late"));
        objects({{"x", late}});
        EXPECT_VARIANT(eval(v), Variant("late"));
        objects({{"x", std::make_shared<Shaped>(1, Variant("new"))}});
        EXPECT_VARIANT(eval(v), Variant("new"));
    }
}

// The cache knows a text again by its characters: a text changed in place, or raw
// characters rewritten, are evaluated as they read now.
TEST_F(ScriptTest, AChangedTextIsNotTakenForTheOneItWas)
{
    QString text = QStringLiteral("1 + 1");
    text.detach();
    EXPECT_VARIANT(eval(text), i16(2));
    text[4] = QLatin1Char('5');
    EXPECT_VARIANT(eval(text), i16(6));

    QChar buffer[] = {QLatin1Char('2'), QLatin1Char('*'), QLatin1Char('3')};
    EXPECT_VARIANT(eval(QString::fromRawData(buffer, 3)), i16(6));
    buffer[2] = QLatin1Char('4');
    EXPECT_VARIANT(eval(QString::fromRawData(buffer, 3)), i16(8));
}

TEST_F(ScriptTest, BlankTextIsEmpty)
{
    EXPECT_VARIANT(eval(QStringLiteral("  \t")), Variant());
}

TEST_F(ScriptTest, ReachingOutsideIsRefused)
{
    for (const char* text : {"CreateObject(\"WScript.Shell\")", "GetObject(\"x\")", "Eval(\"1\")",
                             "Execute(\"x = 1\")", "ExecuteGlobal(\"x\")", "GetRef(\"f\")", "createobject"})
        EXPECT_EQ(errorOf(QString::fromUtf8(text)), VbError::PermissionDenied) << text;
}

TEST_F(ScriptTest, HostileTextsEndInErrorsNotCrashes)
{
    const QString deep = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(errorOf(deep), VbError::OutOfStackSpace);
    QString calls;
    for (int i = 0; i < 500; ++i)
        calls += QStringLiteral("Abs(");
    EXPECT_EQ(errorOf(calls + QLatin1Char('1') + QString(500, QLatin1Char(')'))), VbError::OutOfStackSpace);
    EXPECT_EQ(errorOf(QStringLiteral("-").repeated(5000) + QLatin1Char('1')), VbError::OutOfStackSpace);
    EXPECT_EQ(errorOf(QStringLiteral("Not ").repeated(5000) + QLatin1Char('1')), VbError::OutOfStackSpace);
    EXPECT_EQ(errorOf(QStringLiteral("1+").repeated(40000) + QLatin1Char('1')), ScriptErrors::CompileOutOfMemory);

    // Long flat sums are no nesting.
    EXPECT_VARIANT(eval(QStringLiteral("1+").repeated(1000) + QLatin1Char('1')), i16(1001));

    EXPECT_EQ(errorOf(QStringLiteral("Space(2147483647)")), VbError::OutOfStringSpace);
    EXPECT_EQ(errorOf(QStringLiteral("String(100000000, \"x\")")), VbError::OutOfStringSpace);
    EXPECT_EQ(errorOf(QStringLiteral("Replace(Space(2000000), \" \", Space(1000))")), VbError::OutOfStringSpace);
    EXPECT_EQ(errorOf(QStringLiteral("Space(2000000) & Space(2000000)")), VbError::OutOfStringSpace);
    EXPECT_EQ(errorOf(QStringLiteral("Space(2000000) + Space(2000000)")), VbError::OutOfStringSpace);
}

TEST(ScriptLimits, AreTheEnginesOwn)
{
    ScriptLimits limits;
    limits.maxDepth = 3;
    limits.maxStringLength = 10;
    limits.maxCachedTexts = 2;
    ScriptEngine engine(limits);
    EXPECT_NO_THROW(engine.evaluate(QStringLiteral("Abs(1)")));
    EXPECT_THROW(engine.evaluate(QStringLiteral("Abs(Abs(Abs(1)))")), RaisedError);
    EXPECT_THROW(engine.evaluate(QStringLiteral("Space(11)")), RaisedError);
    EXPECT_THROW(engine.evaluate(QStringLiteral("\"123456\" & \"123456\"")), RaisedError);
    engine.evaluate(QStringLiteral("1"));
    engine.evaluate(QStringLiteral("2"));
    engine.evaluate(QStringLiteral("3"));
    EXPECT_LE(engine.cachedTexts(), 2);
}

TEST(ScriptLimits, TheCacheHoldsBoundedCharacters)
{
    ScriptLimits limits;
    limits.maxCachedCharacters = 100;
    ScriptEngine engine(limits);
    engine.evaluate(QStringLiteral("1+").repeated(40) + QLatin1Char('1'));
    EXPECT_EQ(engine.cachedTexts(), 1);
    engine.evaluate(QStringLiteral("2+").repeated(40) + QLatin1Char('1')); // both would be 162 characters
    EXPECT_EQ(engine.cachedTexts(), 1);
    engine.evaluate(QStringLiteral("3+").repeated(60) + QLatin1Char('1')); // too long to keep at all
    EXPECT_EQ(engine.cachedTexts(), 1);
    EXPECT_VARIANT(engine.evaluate(QStringLiteral("3+").repeated(60) + QLatin1Char('1')), Variant(qint16(181)));
}

TEST_F(Objects, ClockDrivesDateTimeAndNow)
{
    EXPECT_VARIANT(eval(QStringLiteral("Date")), date(2024, 3, 15));
    EXPECT_VARIANT(eval(QStringLiteral("Date()")), date(2024, 3, 15));
    EXPECT_VARIANT(eval(QStringLiteral("Time")), date(1899, 12, 30, 14, 30, 45));
    EXPECT_VARIANT(eval(QStringLiteral("Now")), date(2024, 3, 15, 14, 30, 45));
}

} // namespace
