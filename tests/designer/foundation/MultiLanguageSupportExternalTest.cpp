#include "AutomationDocument.h"
#include "ErrorOf.h"
#include "clsMultiLanguageSupportExternal.h"

#include "RaisedError.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

Variant pairs(const QList<std::pair<QString, QString>>& items)
{
    VariantList list;
    for (const auto& [key, value] : items)
        list.append(Variant(VariantList{Variant(key), Variant(value)}));
    return Variant(list);
}

// The texts "0", "1", ... of count ids.
QStringList numbered(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QString::number(i));
    return texts;
}

Variant pairsOf(const QStringList& values)
{
    QList<std::pair<QString, QString>> items;
    for (const QString& v : values)
        items.append({QStringLiteral("k"), v});
    return pairs(items);
}

struct SetCall {
    QString languageId;
    Variant strings;
};

// What the object answers for every id near the ends of its texts and of the 16-bit range.
void expectTexts(clsMultiLanguageSupportExternal& object, const QStringList& texts)
{
    QList<qint32> ids{-32768, -1, 0, 1, 2, 3, 32766, 32767};
    if (texts.size() > 1)
        ids << texts.size() - 1 << texts.size();
    for (qint32 id : ids) {
        const Variant text = object.invoke(QStringLiteral("getString"), {Variant(qint16(id))});
        EXPECT_EQ(text.type(), VarType::String) << id;
        EXPECT_EQ(text.toString(), id >= 0 && id < texts.size() ? texts[id] : QString()) << id;
    }
}

TEST(MultiLanguageSupportExternal, TextsAndLanguageAfterEachRunOfCalls)
{
    const Variant abc = pairs({{"k", "A"}, {"", "B"}, {"k", "C"}});
    const QStringList most = numbered(32767);
    const QString failed =
        QStringLiteral("clsMultiLanguageSupport.setLanguageStringsForLanguageId\r\n LanguageId=en\r\n\r\n");
    const struct {
        const char* what;
        std::vector<SetCall> calls;
        QString languageId;
        QStringList texts;
        std::optional<qint32> error; // of the last call
        QString description;
    } cases[] = {
        {"a new object", {}, "", {}, {}, {}},
        {"three pairs, the first and third keys equal", {{"pt", abc}}, "pt", {"A", "B", "C"}, {}, {}},
        {"then one pair", {{"pt", abc}, {"en", pairs({{"x", "only"}})}}, "en", {"only"}, {}, {}},
        {"then an empty list", {{"pt", abc}, {"es", pairs({})}}, "es", {}, {}, {}},
        {"then no list", {{"pt", abc}, {"en", Variant::nothing()}}, "en", {}, VbError::ObjectVariableNotSet,
         failed + "Object variable not set"},
        {"the most texts a 16-bit count holds", {{"pt", pairsOf(most)}}, "pt", most, {}, {}},
        {"then one text more than that", {{"pt", abc}, {"en", pairsOf(numbered(32768))}}, "en", {}, VbError::Overflow,
         failed + "Overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsMultiLanguageSupportExternal object;
        std::optional<RaisedError> error;
        for (const SetCall& call : c.calls)
            error = raised([&] {
                const Variant result = object.invoke(QStringLiteral("setLanguageStringsForLanguageId"),
                                                     {Variant(call.languageId), call.strings});
                EXPECT_EQ(result.type(), VarType::Empty);
            });
        ASSERT_EQ(error.has_value(), c.error.has_value()) << (error ? error->what() : "no error");
        if (error) {
            EXPECT_EQ(error->number, *c.error);
            EXPECT_EQ(error->source, "clsMultiLanguageSupport");
            EXPECT_EQ(error->description, c.description);
        }
        const Variant languageId = object.invoke(QStringLiteral("getLanguageId"), {});
        EXPECT_EQ(languageId.type(), VarType::String);
        EXPECT_EQ(languageId.toString(), c.languageId);
        const Variant name = object.invoke(QStringLiteral("getLanguageName"), {});
        EXPECT_EQ(name.type(), VarType::String);
        EXPECT_EQ(name.toString(), "");
        expectTexts(object, c.texts);
    }
}

// Arguments are converted to the declared kinds before the member runs: a call that fails
// there changes nothing and names no source, as with the design job.
TEST(MultiLanguageSupportExternal, ArgumentsThatDoNotBindFailBeforeTheMember)
{
    const struct {
        const char* member;
        VariantList args;
        qint32 number;
    } cases[] = {
        {"getString", {Variant(32768)}, VbError::Overflow},
        {"getString", {Variant(-32769)}, VbError::Overflow},
        {"getString", {Variant("one")}, VbError::TypeMismatch},
        {"getString", {}, VbError::WrongNumberOfArguments},
        {"getLanguageId", {Variant(0)}, VbError::WrongNumberOfArguments},
        {"getLanguageName", {Variant(0)}, VbError::WrongNumberOfArguments},
        {"setLanguageStringsForLanguageId", {Variant("en")}, VbError::WrongNumberOfArguments},
        {"setLanguageStringsForLanguageId", {Variant("en"), Variant("A")}, VbError::TypeMismatch},
        {"setLanguageStringsForLanguageId", {Variant("en"), Variant(VariantList{Variant("A")})}, VbError::TypeMismatch},
        {"setLanguageStringsForLanguageId",
         {Variant("en"), Variant(VariantList{Variant(VariantList{Variant("k"), Variant("A"), Variant("B")})})},
         VbError::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + Variant(c.args).debugText().toStdString());
        clsMultiLanguageSupportExternal object;
        object.invoke(QStringLiteral("setLanguageStringsForLanguageId"), {Variant("pt"), pairs({{"k", "A"}})});
        const auto error = raised([&] { object.invoke(QString::fromLatin1(c.member), c.args); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, c.number);
        EXPECT_EQ(error->source, "");
        EXPECT_EQ(object.invoke(QStringLiteral("getLanguageId"), {}).toString(), "pt");
        expectTexts(object, {"A"});
    }
    clsMultiLanguageSupportExternal object;
    object.invoke(QStringLiteral("setLanguageStringsForLanguageId"), {Variant("pt"), pairs({{"k", "A"}, {"k", "B"}})});
    EXPECT_EQ(object.invoke(QStringLiteral("GETSTRING"), {Variant("1")}).toString(), "B");
}

// A client's object is its own: neither the designer's process-wide language object nor
// another client's object sees its texts.
TEST(MultiLanguageSupportExternal, EachObjectKeepsItsOwnTexts)
{
    auto texts = std::make_shared<clsKeyValueList>();
    texts->add(QStringLiteral("0"), QStringLiteral("Desenhador"));
    auto designer = std::make_shared<clsMultiLanguageSupport>();
    designer->setLanguageStringsForLanguageId(QStringLiteral("pt"), texts);
    clsMultiLanguageSupport::installProcessWide(designer);

    clsMultiLanguageSupportExternal first, second;
    expectTexts(first, {});
    EXPECT_EQ(first.invoke(QStringLiteral("getLanguageId"), {}).toString(), "");
    first.invoke(QStringLiteral("setLanguageStringsForLanguageId"), {Variant("en"), pairs({{"", "Designer"}})});
    second.invoke(QStringLiteral("setLanguageStringsForLanguageId"),
                  {Variant("es"), pairs({{"", "Diseñador"}, {"", "x"}})});

    expectTexts(first, {"Designer"});
    EXPECT_EQ(first.invoke(QStringLiteral("getLanguageId"), {}).toString(), "en");
    expectTexts(second, {"Diseñador", "x"});
    EXPECT_EQ(clsMultiLanguageSupport::text(0), "Desenhador");
    EXPECT_EQ(clsMultiLanguageSupport::processWide()->getLanguageId(), "pt");
    clsMultiLanguageSupport::releaseProcessWide();
    expectTexts(first, {"Designer"});
}

// Hosts are written from docs/automation.md: its table lists exactly the members served,
// with their parameters; the class has no events.
TEST(MultiLanguageSupportExternal, TheHostDocumentListsTheMembersServed)
{
    const clsMultiLanguageSupportExternal object;
    const QString progId = QString::fromLatin1(clsMultiLanguageSupportExternal::progId);
    const QList<AutomationDocument::Member> members = AutomationDocument::table(progId, QStringLiteral("members"));
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(AutomationDocument::memberDifferences(object, members), "");
    EXPECT_TRUE(AutomationDocument::table(progId, QStringLiteral("events")).isEmpty());
    EXPECT_EQ(object.typeName(), "clsMultiLanguageSupport");
}

} // namespace
