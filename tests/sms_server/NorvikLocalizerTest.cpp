#include "NorvikLocalizer.h"
#include "modMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& xml)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    return path;
}

const QByteArray table = R"(<Root>
  <Info/>
  <Table>
    <S resId="20026" ResString="Server"/>
    <S resId="21001" ResString="Port %1 {\Tab}failed{\CrLf}"/>
    <S resId="30" ResString="early"/>
    <S resId="30" ResString="late"/>
    <S resId="5" ResString="%1 %2 %3 %4 %5 %6 %7 %8 %9 %10"/>
  </Table>
</Root>)";
}

TEST(NorvikLocalizer, ReadsTheTableAndAppliesValuesAndEscapes)
{
    QTemporaryDir dir;
    NorvikLocalizer l;
    ASSERT_TRUE(l.Init(writeFile(dir, "t.xml", table), QStringLiteral("ENG")));
    EXPECT_EQ(l.LanguageID(), QStringLiteral("ENG"));
    EXPECT_EQ(l.GS(20026), QStringLiteral("Server"));
    EXPECT_EQ(l.GS(30), QStringLiteral("late")) << "the later entry wins";
    EXPECT_EQ(l.GS(20027), QString()) << "an id the file does not hold";
    EXPECT_EQ(l.GS(99999999), QString());
    EXPECT_EQ(l.GS(21001, { Variant(QStringLiteral("8080")) }), QStringLiteral("Port 8080 \tfailed\r\n"));
    EXPECT_EQ(l.GS(21001), QStringLiteral("Port %1 \tfailed\r\n")) << "no values, %1 stays";
    EXPECT_EQ(l.GS(21001, { Variant(QStringLiteral("{\\Cr}")) }), QStringLiteral("Port \r \tfailed\r\n"))
        << "escapes inside values apply too";
    EXPECT_EQ(l.GS2(21001, { QStringLiteral("%2") }), QStringLiteral("Port %2 \tfailed\r\n"));

    QList<Variant> ten;
    for (int k = 1; k <= 10; ++k)
        ten.append(Variant(QStringLiteral("v%1").arg(k)));
    EXPECT_EQ(l.GS(5, ten), QStringLiteral("v1 v2 v3 v4 v5 v6 v7 v8 v9 v10")) << "%10 is the tenth value";
}

TEST(NorvikLocalizer, EmptyTableShowsTheIdAndBadFilesReportFalse)
{
    QTemporaryDir dir;
    NorvikLocalizer l;
    EXPECT_FALSE(l.Init(dir.filePath(QStringLiteral("missing.xml")), QStringLiteral("PTG")));
    EXPECT_EQ(l.GS(20026), QStringLiteral("20026\\????????????"));
    EXPECT_EQ(l.GS2(20026), QString());

    EXPECT_FALSE(l.Init(writeFile(dir, "decl.xml", "<R><Only/></R>"), QStringLiteral("ENG")));
    EXPECT_FALSE(l.Init(writeFile(dir, "broken.xml", "<R><I/><T><S resId='20001'"), QStringLiteral("ENG")));
    // A bad entry stops the loading; what came before it stays.
    EXPECT_FALSE(l.Init(writeFile(dir, "partial.xml",
                                  "<R><I/><T><S resId='20001' ResString='OK'/><S resId='x' ResString='no'/>"
                                  "<S resId='20002' ResString='later'/></T></R>"),
                        QStringLiteral("ENG")));
    EXPECT_EQ(l.GS(20001), QStringLiteral("OK"));
    EXPECT_EQ(l.GS(20002), QString());
    EXPECT_TRUE(l.Append(writeFile(dir, "more.xml", "<R><I/><T><S resId='20002' ResString='two'/></T></R>")));
    EXPECT_EQ(l.GS(20001), QStringLiteral("OK"));
    EXPECT_EQ(l.GS(20002), QStringLiteral("two"));
}

TEST(NorvikLocalizer, LocaleChoosesTheLanguageFile)
{
    struct Case {
        QLocale locale;
        const char* abbreviated;
        const char* code;
    };
    for (const Case& c : { Case { QLocale(QLocale::Portuguese, QLocale::Brazil), "PTB", "PTG" },
                           Case { QLocale(QLocale::Portuguese, QLocale::Portugal), "PTG", "PTG" },
                           Case { QLocale(QLocale::Spanish, QLocale::Mexico), "ESM", "ESN" },
                           Case { QLocale(QLocale::Spanish, QLocale::Spain), "ESN", "ESN" },
                           Case { QLocale(QLocale::Catalan, QLocale::Spain), "CAT", "ESN" },
                           Case { QLocale(QLocale::Basque, QLocale::Spain), "EUQ", "ESN" },
                           Case { QLocale(QLocale::Galician, QLocale::Spain), "GLC", "ESN" },
                           Case { QLocale(QLocale::French, QLocale::France), "FRA", "ENG" },
                           Case { QLocale(QLocale::Estonian, QLocale::Estonia), "ETI", "ENG" },
                           Case { QLocale(QLocale::English, QLocale::UnitedStates), "ENG", "ENG" } }) {
        const QString name = modMain::abbreviatedLanguageName(c.locale);
        EXPECT_EQ(name, QString::fromLatin1(c.abbreviated)) << c.locale.name().toStdString();
        EXPECT_EQ(modMain::languageCodeFor(name), QString::fromLatin1(c.code)) << c.abbreviated;
    }
    EXPECT_EQ(modMain::languageCodeFor(QStringLiteral("esv")), QStringLiteral("ESN"));

    // No other language's name may read as one of the Portuguese or Spanish names.
    const QList<QLocale::Language> ours { QLocale::Portuguese, QLocale::Spanish, QLocale::Catalan, QLocale::Basque,
                                          QLocale::Galician };
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = static_cast<QLocale::Language>(l);
        if (ours.contains(language))
            continue;
        const QString name = modMain::abbreviatedLanguageName(QLocale(language));
        EXPECT_EQ(modMain::languageCodeFor(name), QStringLiteral("ENG"))
            << QLocale::languageToString(language).toStdString() << " " << name.toStdString();
    }
}

TEST(NorvikLocalizer, ShippedLanguageFilesHoldEveryTextTheWindowsUse)
{
    for (const char* code : { "ENG", "PTG", "ESN" }) {
        NorvikLocalizer l;
        ASSERT_TRUE(l.Init(modMain::languageFilePath(QString::fromLatin1(code)), QString::fromLatin1(code))) << code;
        for (int id = 20001; id <= 20038; ++id) {
            if (id != 20024) {
                EXPECT_FALSE(l.GS(id).isEmpty()) << code << " " << id;
            }
        }
        for (int id = 21001; id <= 21006; ++id) {
            EXPECT_FALSE(l.GS(id).isEmpty()) << code << " " << id;
        }
    }
}
