#include "AutomationTestSupport.h"
#include "Dispatch.h"
#include "OleDate.h"
#include "ScopedTimeZone.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// Summer time begins at 01:00 on the last Sunday of March: a queued message's delivery time
// of 01:30 that day is still a date the host is given and may pass back.
TEST(WireFormat, DatesWhoseTimeTheLocalClockSkipsTravelBothWays)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    const struct {
        QTime time;
        QByteArray wire;
    } cases[] = {
        {QTime(1, 0), R"([{"date":"2026-03-29T01:00:00"}])"},
        {QTime(1, 30, 15), R"([{"date":"2026-03-29T01:30:15"}])"},
        {QTime(2, 0), R"([{"date":"2026-03-29T02:00:00"}])"},
    };
    for (const auto& c : cases) {
        const double ole = OleDate::fromDateTime(QDate(2026, 3, 29), c.time);
        const QJsonValue wire = WireFormat::toJson(Variant::fromDate(ole));
        EXPECT_EQ(text(wire), c.wire);
        const Variant back = WireFormat::fromJson(wire);
        EXPECT_EQ(back.type(), VarType::Date) << text(wire).constData();
        EXPECT_DOUBLE_EQ(back.toDate(), ole) << text(wire).constData();
    }
}

TEST(WireFormat, ADateIsReadOnlyInItsOneForm)
{
    const auto read = [](const QString& date) { return WireFormat::fromJson(QJsonObject{{"date", date}}); };
    EXPECT_EQ(read("0100-01-01T00:00:00").toDateTime(), QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    EXPECT_EQ(read("2026-12-16T10:30:59").toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(10, 30, 59)));
    for (const QString date : {"", "2026-12-16", "2026-12-16 10:30:00", "2026-12-16T10:30:00\n", "2026-12-16T10:30:0",
                               "2026-12-16T10:30:000", "+026-12-16T10:30:00", "2026/12/16T10:30:00", "2026-12-16t10:30:00",
                               "\uFF12026-12-16T10:30:00", "2026-13-01T00:00:00", "2026-02-29T00:00:00",
                               "2026-12-16T24:00:00", "2026-12-16T10:60:00"}) {
        try {
            read(date);
            ADD_FAILURE() << "read: " << date.toStdString();
        } catch (const WireFormat::ProtocolError& e) {
            EXPECT_EQ(e.code, WireFormat::Code::InvalidParams) << date.toStdString();
        }
    }
    try {
        WireFormat::fromJson(QJsonObject{{"date", 20261216}});
        ADD_FAILURE() << "a number read as a date";
    } catch (const WireFormat::ProtocolError& e) {
        EXPECT_EQ(e.code, WireFormat::Code::InvalidParams);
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
