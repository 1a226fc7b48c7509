#include "clsMultiLanguageSupport.h"

#include "RaisedError.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<clsKeyValueList> pairs(std::initializer_list<std::pair<const char*, const char*>> items)
{
    auto list = std::make_shared<clsKeyValueList>();
    for (const auto& [key, value] : items)
        list->add(QString::fromLatin1(key), QString::fromLatin1(value));
    return list;
}
}

TEST(Language, TextsByPositionAndEmptyBeyond)
{
    clsMultiLanguageSupport l;
    EXPECT_TRUE(l.getString(0).isEmpty());
    EXPECT_TRUE(l.getLanguageId().isEmpty());
    l.setLanguageStringsForLanguageId(QStringLiteral("pt"), pairs({{"k", "A"}, {"", "B"}, {"k", "C"}}));
    EXPECT_EQ(l.getLanguageId(), QStringLiteral("pt"));
    EXPECT_EQ(l.getString(0), QStringLiteral("A"));
    EXPECT_EQ(l.getString(2), QStringLiteral("C"));
    for (qint16 beyond : {qint16(3), qint16(-1), qint16(32767), qint16(-32768)})
        EXPECT_TRUE(l.getString(beyond).isEmpty()) << beyond;

    l.setLanguageStringsForLanguageId(QStringLiteral("en"), pairs({{"x", "only"}}));
    EXPECT_EQ(l.getString(0), QStringLiteral("only"));
    EXPECT_TRUE(l.getString(1).isEmpty());
    l.setLanguageStringsForLanguageId(QStringLiteral("es"), pairs({}));
    EXPECT_TRUE(l.getString(0).isEmpty());
    EXPECT_EQ(l.getLanguageId(), QStringLiteral("es"));
    EXPECT_TRUE(l.getLanguageName().isEmpty());
}

TEST(Language, AMissingListRaisesWithTheLanguageInTheDescription)
{
    clsMultiLanguageSupport l;
    l.setLanguageStringsForLanguageId(QStringLiteral("pt"), pairs({{"k", "A"}}));
    try {
        l.setLanguageStringsForLanguageId(QStringLiteral("en"), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, VbError::ObjectVariableNotSet);
        EXPECT_EQ(e.source, QStringLiteral("clsMultiLanguageSupport"));
        EXPECT_TRUE(e.description.startsWith(
            QStringLiteral("clsMultiLanguageSupport.setLanguageStringsForLanguageId\r\n LanguageId=en\r\n")));
    }
    EXPECT_EQ(l.getLanguageId(), QStringLiteral("en"));
    EXPECT_TRUE(l.getString(0).isEmpty());
}

TEST(Language, ProcessWideObjectAndItsEmptyStandIn)
{
    clsMultiLanguageSupport::releaseProcessWide();
    EXPECT_TRUE(clsMultiLanguageSupport::text(0).isEmpty()); // no object: "" rather than a crash
    clsMultiLanguageSupport::processWide()->setLanguageStringsForLanguageId(QStringLiteral("pt"), pairs({{"k", "A"}}));
    EXPECT_TRUE(clsMultiLanguageSupport::text(0).isEmpty()); // the stand-in keeps nothing

    auto language = std::make_shared<clsMultiLanguageSupport>();
    language->setLanguageStringsForLanguageId(QStringLiteral("pt"), pairs({{"k", "Desenhador"}}));
    clsMultiLanguageSupport::installProcessWide(language);
    EXPECT_EQ(clsMultiLanguageSupport::text(0), QStringLiteral("Desenhador"));
    clsMultiLanguageSupport::releaseProcessWide();
    EXPECT_TRUE(clsMultiLanguageSupport::text(0).isEmpty());
}
