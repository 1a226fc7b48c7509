#include "FontConfigWarmUp.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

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
