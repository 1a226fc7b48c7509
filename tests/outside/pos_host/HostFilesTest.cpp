#include "DataFieldsFile.h"
#include "HostTexts.h"
#include "OleDate.h"
#include "ScopedTimeZone.h"
#include "enumDataFieldType.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString data = QStringLiteral(POS_HOST_DATA);

HostTexts shipped(const QString& language)
{
    QString error;
    const std::optional<HostTexts> texts = HostTexts::read(QDir(data).filePath(HostTexts::fileName(language)), error);
    EXPECT_TRUE(texts) << error.toStdString();
    return texts.value_or(HostTexts{});
}

TEST(HostTexts, BothLanguagesHoldATextForEveryIdTheDesignerAsksFor)
{
    const HostTexts pt = shipped("pt");
    const HostTexts en = shipped("en");
    EXPECT_EQ(pt.languageId, "pt");
    EXPECT_EQ(en.languageId, "en");
    ASSERT_EQ(pt.texts.size(), 124); // ids 0 to 123
    ASSERT_EQ(en.texts.size(), pt.texts.size());
    for (qsizetype id = 0; id < pt.texts.size(); ++id) {
        EXPECT_FALSE(pt.texts[id].isEmpty()) << id;
        EXPECT_FALSE(en.texts[id].isEmpty()) << id;
    }
    EXPECT_FALSE(pt.printEngineTexts.isEmpty());
    EXPECT_EQ(en.printEngineTexts.size(), pt.printEngineTexts.size());
}

TEST(HostTexts, ThePortugueseListHasTheReferenceWording)
{
    const HostTexts pt = shipped("pt");
    const struct {
        int id;
        const char* text;
    } wording[] = {
        {0, "Agr"}, {17, "PodeMudarPosição"}, {28, "Desenhador"}, {43, "Guardar"}, {53, "' não foi definida!"},
        {70, "Tem a certeza que deseja adicionar\r\numa secção de substituição?"},
        {74, "Campos obrigatórios não estão presentes\r\nou não se encontram totalmente visíveis!"},
        {87, "Cancelar"}, {112, "Slip"},
        {113, "Esta função é do tipo \"avaliar só quando terminar o documento\"!"},
    };
    for (const auto& w : wording)
        EXPECT_EQ(pt.texts.value(w.id), QString::fromUtf8(w.text)) << w.id;
}

TEST(HostTexts, TheLocalePicksPortugueseOrEnglish)
{
    EXPECT_EQ(HostTexts::languageFor(QLocale(QLocale::Portuguese, QLocale::Portugal)), "pt");
    EXPECT_EQ(HostTexts::languageFor(QLocale(QLocale::Portuguese, QLocale::Brazil)), "pt");
    EXPECT_EQ(HostTexts::languageFor(QLocale(QLocale::German)), "en");
    EXPECT_EQ(HostTexts::languageFor(QLocale::c()), "en");
}

TEST(HostTexts, ATextOutOfPlaceIsRefused)
{
    QString error;
    EXPECT_FALSE(HostTexts::parse(R"({"language": "pt", "texts": [{"id": 0, "text": "a"}, {"id": 2, "text": "c"}]})", error));
    EXPECT_TRUE(error.contains("text 1")) << error.toStdString();
    EXPECT_FALSE(HostTexts::parse(R"({"texts": []})", error));
    const auto texts = HostTexts::parse(R"({"language": "en", "texts": [{"id": 0, "text": "a"}, {"id": 1, "text": "b"}]})", error);
    ASSERT_TRUE(texts);
    const VariantList pairs = texts->asPairs().toArray();
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[1].toArray()[0].toString(), "1");
    EXPECT_EQ(pairs[1].toArray()[1].toString(), "b");
}

TEST(DataFieldsFile, ReadsEachTypeWithItsSampleValue)
{
    QString error;
    const auto fields = DataFieldsFile::parse(R"({"fields": [
        {"id": "N", "type": "numeric", "size": 6, "value": 12.5, "mandatory": true},
        {"id": "D", "type": "date", "size": 10, "value": "2026-12-16"},
        {"id": "T", "type": "text", "size": 3, "value": "abc"},
        {"id": "B", "type": "boolean", "size": 0, "value": false}]})", error);
    ASSERT_TRUE(fields) << error.toStdString();
    ASSERT_EQ(fields->size(), 4);
    EXPECT_EQ((*fields)[0].type, dftNumeric);
    EXPECT_EQ((*fields)[0].value.toDouble(), 12.5);
    EXPECT_TRUE((*fields)[0].mandatory);
    EXPECT_EQ((*fields)[1].type, dftDate);
    EXPECT_EQ((*fields)[1].value.type(), VarType::Date);
    EXPECT_EQ((*fields)[1].value.toDateTime().date(), QDate(2026, 12, 16));
    EXPECT_EQ((*fields)[2].value.toString(), "abc");
    EXPECT_EQ((*fields)[2].size, 3);
    EXPECT_EQ((*fields)[3].value.type(), VarType::Boolean);
    EXPECT_FALSE((*fields)[3].mandatory);
}

// A sample date is a day and a time of day: one whose time the local clock skips when summer
// time begins (01:00 to 02:00, or a whole first hour of the day) is read as the file gives it.
TEST(DataFieldsFile, ADateWhoseTimeTheLocalClockSkipsIsReadAsWritten)
{
    const struct {
        const char* zone;
        const char* value;
        QDate date;
        QTime time;
    } cases[] = {
        {"WET0WEST,M3.5.0/1,M10.5.0", "2026-03-29T01:30:00", QDate(2026, 3, 29), QTime(1, 30)},
        {"WET0WEST,M3.5.0/1,M10.5.0", "2026-03-29T01:00:00", QDate(2026, 3, 29), QTime(1, 0)},
        {"WET0WEST,M3.5.0/1,M10.5.0", "2026-03-29T00:59:59", QDate(2026, 3, 29), QTime(0, 59, 59)},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", "2026-10-18", QDate(2026, 10, 18), QTime(0, 0)},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", "2026-10-18T00:45:00", QDate(2026, 10, 18), QTime(0, 45)},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        QString error;
        const auto fields = DataFieldsFile::parse(
            QByteArray(R"({"fields": [{"id": "D", "type": "date", "size": 19, "value": ")") + c.value + R"("}]})", error);
        ASSERT_TRUE(fields) << error.toStdString();
        const Variant& value = (*fields)[0].value;
        ASSERT_EQ(value.type(), VarType::Date) << c.value;
        EXPECT_EQ(OleDate::toDate(value.toDate()), c.date) << c.value;
        EXPECT_EQ(OleDate::toTime(value.toDate()), c.time) << c.value;
    }
}

TEST(DataFieldsFile, ABrokenFileNamesTheFieldAndWhatIsWrong)
{
    const struct {
        const char* json;
        const char* told;
    } cases[] = {
        {"{\"fields\": [", "not JSON"},
        {R"({"data": []})", "\"fields\" must be an array"},
        {R"({"fields": [{"type": "text", "size": 1, "value": "a"}]})", "field 1: \"id\""},
        {R"({"fields": [{"id": "A", "type": "money", "size": 1, "value": 1}]})", "field 1 (\"A\"): \"type\""},
        {R"({"fields": [{"id": "A", "type": "text", "size": 1, "value": "a"}, {"id": "B", "type": "text", "size": 40000, "value": "b"}]})",
         "field 2 (\"B\"): \"size\""},
        {R"({"fields": [{"id": "A", "type": "text", "size": 1.5, "value": "a"}]})", "\"size\""},
        {R"({"fields": [{"id": "A", "type": "numeric", "size": 1, "value": "12"}]})", "\"value\" must be a sample numeric"},
        {R"({"fields": [{"id": "A", "type": "date", "size": 1, "value": "yesterday"}]})", "\"value\" must be a sample date"},
        {R"({"fields": [{"id": "A", "type": "text", "size": 1, "value": "a", "mandatory": "yes"}]})", "\"mandatory\""},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DataFieldsFile::parse(c.json, error)) << c.json;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.told))) << c.json << "\n" << error.toStdString();
    }
}

} // namespace
