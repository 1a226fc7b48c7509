#include "AutomationTestSupport.h"
#include "Dispatch.h"
#include "OleDate.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

using AutomationTest::errorOf;

namespace {

QByteArray text(const QJsonValue& v)
{
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
}

TEST(WireFormat, ValuesHaveTheDocumentedShapes)
{
    EXPECT_EQ(text(WireFormat::toJson(Variant())), "[{}]");
    EXPECT_EQ(text(WireFormat::toJson(Variant::null())), "[null]");
    EXPECT_EQ(text(WireFormat::toJson(Variant(true))), "[true]");
    EXPECT_EQ(text(WireFormat::toJson(Variant(0.1f))), "[0.1]");
    EXPECT_EQ(text(WireFormat::toJson(Variant::fromDateTime(QDateTime(QDate(1999, 12, 31), QTime(8, 5, 9))))),
              R"([{"date":"1999-12-31T08:05:09"}])");
    EXPECT_EQ(text(WireFormat::toJson(Variant::nothing())), R"([{"object":null}])");
}

// Every date a member answers is one a host may pass back.
TEST(WireFormat, DatesAtTheEndsOfTheRangeTravelBothWays)
{
    for (const double ole : {2958465.9999999, OleDate::fromDateTime(QDate(100, 1, 1), QTime(12, 0)), -1.9999999}) {
        const QJsonValue wire = WireFormat::toJson(Variant::fromDate(ole));
        const Variant back = WireFormat::fromJson(wire);
        EXPECT_EQ(back.type(), VarType::Date) << text(wire).constData();
        EXPECT_EQ(back.toDateTime(), OleDate::toDateTime(ole)) << text(wire).constData();
    }
}

TEST(WireFormat, WhatJsonCannotCarryIsARaisedError)
{
    EXPECT_EQ(errorOf([] { WireFormat::toJson(Variant(std::numeric_limits<double>::infinity())); }).number, VbError::Overflow);
    EXPECT_EQ(errorOf([] { WireFormat::toJson(Variant(std::make_shared<Dispatch>())); }).number, VbError::TypeMismatch);
    EXPECT_EQ(errorOf([] { WireFormat::toJson(Variant(VariantList{Variant(std::make_shared<Dispatch>())})); }).number,
              VbError::TypeMismatch);
}

TEST(WireFormat, NumbersReadAsLongWhenIntegralWithin32Bits)
{
    EXPECT_TRUE(WireFormat::fromJson(QJsonValue(2147483647.0)).identical(Variant(2147483647)));
    EXPECT_TRUE(WireFormat::fromJson(QJsonValue(2147483648.0)).identical(Variant(2147483648.0)));
    EXPECT_TRUE(WireFormat::fromJson(QJsonValue(-0.5)).identical(Variant(-0.5)));
}

TEST(WireFormat, ErrorsWithoutDataKeepCodeAndMessage)
{
    const RaisedError e = WireFormat::raisedFrom(QJsonObject{{"code", -32601}, {"message", "Method not found: x"}},
                                                 QStringLiteral("Verno.X"));
    EXPECT_EQ(e.number, -32601);
    EXPECT_EQ(e.source, QStringLiteral("Verno.X"));
    EXPECT_EQ(e.description, QStringLiteral("Method not found: x"));
    // An empty description still gives JSON-RPC a message.
    EXPECT_EQ(WireFormat::errorObject(RaisedError(interfaceError(5001), "ZPLEX")).value("message").toString(),
              QStringLiteral("Error -2147216503"));
}

} // namespace
