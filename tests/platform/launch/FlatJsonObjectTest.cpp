#include "FlatJsonObject.h"

#include <gtest/gtest.h>

namespace {

TEST(FlatJsonObject, ReadsARecordAsQtWritesIt)
{
    const auto record = FlatJsonObject::parse(R"({
    "classId": "{7EC3DD67-72F5-4A63-B709-A16FE7907038}",
    "executable": "/opt/caf\u00e9 \"x\"\\b\/in/\ud83d\ude00",
    "instancing": 1,
    "progId": "Lumbard10.clsDesignJobExternal"
}
)");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->text("executable"), "/opt/caf\xC3\xA9 \"x\"\\b/in/\xF0\x9F\x98\x80");
    EXPECT_EQ(record->integer("instancing"), 1);
    EXPECT_EQ(*record->text("progId"), "Lumbard10.clsDesignJobExternal");
    // The other kind, or no such member.
    EXPECT_EQ(record->text("instancing"), nullptr);
    EXPECT_EQ(record->integer("progId"), std::nullopt);
    EXPECT_EQ(record->text("missing"), nullptr);
}

TEST(FlatJsonObject, TakesRawUtf8ControlEscapesAndTheLastOfARepeatedName)
{
    const auto object = FlatJsonObject::parse("{\"a\":\"\xC3\xA9\\t\\n\\r\\b\\f\\u0001\",\"n\":-42,\"n\":7}");
    ASSERT_TRUE(object);
    EXPECT_EQ(*object->text("a"), "\xC3\xA9\t\n\r\b\f\x01");
    EXPECT_EQ(object->integer("n"), 7);
    EXPECT_TRUE(FlatJsonObject::parse(" { } "));
}

TEST(FlatJsonObject, RefusesAnythingElse)
{
    for (const char* text : {
             "", "[]", "{", "{\"a\":1", "{\"a\":1,}", "{,}", "{\"a\" 1}", "{a:1}", "{\"a\":1} x", "{}{}",
             "{\"a\":{}}", "{\"a\":[1]}", "{\"a\":true}", "{\"a\":null}", "{\"a\":1.5}", "{\"a\":1e3}",
             "{\"a\":01}", "{\"a\":-}", "{\"a\":99999999999999999999}", "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}",
             "{\"a\":\"\\u12\"}", "{\"a\":\"\\ud800\"}", "{\"a\":\"\\udc00\"}", "{\"a\":\"\\ud800\\u0041\"}",
             "{\"a\":\"open}", "{\"a\":\"x\\",
         })
        EXPECT_FALSE(FlatJsonObject::parse(text)) << text;
}

} // namespace
