#include "WindowsLocaleId.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsLocaleIdTest, AnswersWindowsIdForTheLanguageItsScriptAndTerritory)
{
    const struct {
        QLocale locale;
        qint32 id;
    } cases[] = {
        {QLocale::c(), 0x0409},
        {QLocale(QLocale::Portuguese, QLocale::Portugal), 0x0816},
        {QLocale(QLocale::German, QLocale::Switzerland), 0x0807},
        {QLocale(QLocale::Catalan, QLocale::Spain), 0x0403},
        {QLocale(QLocale::Spanish, QLocale::Uruguay), 0x380A},
        {QLocale(QLocale::French, QLocale::Morocco), 0x380C},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 0x0404},
        {QLocale(QLocale::Chinese, QLocale::HongKong), 0x0C04},
        {QLocale(QLocale::Persian, QLocale::Afghanistan), 0x048C}, // Dari, Windows' prs-AF
        // Written in more than one script: the script Qt gives the language there by default,
        // or the one named.
        {QLocale(QLocale::Serbian, QLocale::Serbia), 0x281A},
        {QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia), 0x241A},
        {QLocale(QLocale::Uzbek, QLocale::Uzbekistan), 0x0443},
        {QLocale(QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan), 0x0843},
        {QLocale(QLocale::Mongolian, QLocale::Mongolia), 0x0450},
        // No id of their own: in a script Windows does not have there, or not known by an id.
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::HongKong), 0x1000},
        {QLocale(QLocale::Hindi, QLocale::LatinScript, QLocale::India), 0x1000},
        {QLocale(QLocale::Portuguese, QLocale::Angola), 0x1000},
        {QLocale(QLocale::Asturian, QLocale::Spain), 0x1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowsLocaleId(c.locale), c.id) << c.locale.bcp47Name().toStdString();
}

} // namespace
