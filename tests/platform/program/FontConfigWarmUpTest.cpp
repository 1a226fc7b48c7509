#include "FontConfigWarmUp.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QList<int> heights(const QStringList& families)
{
    const QImage surface(1, 1, QImage::Format_RGB32);
    QList<int> measured;
    for (const QString& family : families)
        measured << QFontMetrics(QFont(family, 10), &surface).height();
    return measured;
}

} // namespace

// The designer measures its first texts while the thread looks the same families up: the
// font list and fallbacks they share hold, and each measure is the one taken afterwards.
TEST(FontConfigWarmUpTest, TextsMeasuredWhileTheFamiliesAreLookedUpMeasureTheSame)
{
    const QStringList families{QStringLiteral("Courier New"), QStringLiteral("MS Sans Serif"),
                               QStringLiteral("Sans Serif")};
    QList<int> during;
    {
        FontConfigWarmUp warmUp;
        warmUp.lookUp(families);
        during = heights(families);
    }
    EXPECT_EQ(during, heights(families));
    for (int height : during)
        EXPECT_GT(height, 0);
}

// What runs alongside the look-up has ended once the warm-up has.
TEST(FontConfigWarmUpTest, WhatRunsAlongsideHasEndedWithIt)
{
    std::atomic<bool> ran = false;
    {
        FontConfigWarmUp warmUp;
        warmUp.lookUp({QStringLiteral("Sans Serif")}, [&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran = true;
        });
    }
    EXPECT_TRUE(ran);
}

namespace {

QStringList listed(FcStrList* list)
{
    QStringList items;
    while (const FcChar8* item = FcStrListNext(list))
        items << QString::fromUtf8(reinterpret_cast<const char*>(item));
    FcStrListDone(list);
    return items;
}

// What a configuration makes of a family: the font file it matches and the fonts it knows.
QStringList madeOf(FcConfig* config, const QStringList& families)
{
    QStringList made = listed(FcConfigGetConfigFiles(config)) + listed(FcConfigGetFontDirs(config))
                       + listed(FcConfigGetCacheDirs(config));
    made << QString::number(FcConfigGetFonts(config, FcSetSystem)->nfont);
    for (const QString& family : families) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        made << (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
                     ? QString::fromUtf8(reinterpret_cast<const char*>(file))
                     : QString());
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return made;
}

} // namespace

// The warm-up reads the configuration without the samples FcInit also parses for listing:
// the files it applies, the fonts and what each family matches are FcInit's own.
TEST(FontConfigWarmUpTest, MakesCurrentTheConfigurationFcInitMakes)
{
    { FontConfigWarmUp warmUp; }
    const QStringList families{QStringLiteral("Courier New"), QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                               QStringLiteral("monospace"), QStringLiteral("sans-serif:bold")};
    FcConfig* standard = FcInitLoadConfigAndFonts();
    ASSERT_NE(standard, nullptr);
    const QStringList expected = madeOf(standard, families);
    FcConfigDestroy(standard);
    EXPECT_FALSE(listed(FcConfigGetConfigFiles(nullptr)).isEmpty());
    EXPECT_EQ(madeOf(nullptr, families), expected);
}
