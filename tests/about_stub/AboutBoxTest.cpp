#include "AboutBox.h"
#include "Notifier.h"
#include "SuiteResources.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(AboutBox, ShowsExactlyOneInformationBoxTitledVerno)
{
    ScopedRecordingNotifier notifier;
    AboutBox::show();
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, AboutBox::text());
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Information);
    EXPECT_EQ(notifier->shown[0].buttons, Notifier::Buttons::Ok);
    EXPECT_EQ(notifier->shown[0].title, "Verno");
    EXPECT_TRUE(AboutBox::text().contains("All rights reserved"));
}

TEST(SuiteResources, CarriesTheIconInEveryThemeSizeAndSixteenPictures)
{
    const QIcon icon = SuiteResources::suiteIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
    for (int n = 101; n <= 116; ++n) {
        const QImage picture(QStringLiteral(":/about_stub/resources/Background%1.jpg").arg(n));
        EXPECT_EQ(picture.size(), QSize(661, 496)) << n;
    }
}
