#include "ErrorHandling.h"
#include "RaisedError.h"

#include <gtest/gtest.h>

#include <new>

TEST(RaisedError, InterfaceErrorsAreSigned32BitNumbers)
{
    EXPECT_EQ(interfaceError(5003), -2147216501);
    EXPECT_EQ(interfaceError(0), static_cast<qint32>(0x80040000u));
    EXPECT_EQ(interfaceError(6701), static_cast<qint32>(0x80041A2Du));
}

TEST(RaisedError, RuntimeErrorsCarryTheirStandardText)
{
    const RaisedError e = RaisedError::vb(VbError::TypeMismatch, QStringLiteral("Lumbard10"));
    EXPECT_EQ(e.number, 13);
    EXPECT_EQ(e.source, QStringLiteral("Lumbard10"));
    EXPECT_EQ(e.description, QStringLiteral("Type mismatch"));
}

TEST(RaisedError, CurrentTranslatesWhateverWasThrown)
{
    const auto caught = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return RaisedError::current(QStringLiteral("src"));
        }
        return RaisedError(0, {});
    };
    EXPECT_EQ(caught([] { throw RaisedError(42, QStringLiteral("a"), QStringLiteral("b")); }).number, 42);
    EXPECT_EQ(caught([] { throw std::bad_alloc(); }).number, VbError::OutOfMemory);
    EXPECT_EQ(caught([] { throw 7; }).number, VbError::InvalidProcedureCall);
}

TEST(ErrorHandling, OwnErrorReplacesNumberAndSourceAfterTheSinkSawTheOriginal)
{
    qint32 seen = 0;
    try {
        ErrorHandling::withOwnError(interfaceError(5002), QStringLiteral("Designer.clsX.f()"),
                                    []() -> int { throw RaisedError::vb(VbError::Overflow); },
                                    [&](const RaisedError& e) { seen = e.number; });
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5002));
        EXPECT_EQ(e.source, QStringLiteral("Designer.clsX.f()"));
        EXPECT_TRUE(e.description.isEmpty());
    }
    EXPECT_EQ(seen, VbError::Overflow);
}

TEST(ErrorHandling, NeutralValueClearsTheError)
{
    EXPECT_FALSE(ErrorHandling::orNeutral(false, []() -> bool { throw RaisedError(1, {}); }));
    EXPECT_EQ(ErrorHandling::orNeutral(QString(), [] { return QStringLiteral("x"); }), QStringLiteral("x"));
    int runs = 0;
    EXPECT_EQ(ErrorHandling::orNeutral(5, [&] { ++runs; }), 5);
    EXPECT_EQ(runs, 1);
}

TEST(RaisedError, ScriptLimitNumbersHaveTheirTexts)
{
    EXPECT_EQ(VbError::description(VbError::OutOfStringSpace), QStringLiteral("Out of string space"));
    EXPECT_EQ(VbError::description(VbError::OutOfStackSpace), QStringLiteral("Out of stack space"));
    EXPECT_EQ(VbError::description(VbError::PermissionDenied), QStringLiteral("Permission denied"));
    EXPECT_FALSE(VbError::description(VbError::KeyAlreadyExists).isEmpty());
}
