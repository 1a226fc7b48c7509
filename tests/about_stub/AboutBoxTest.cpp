#include "AboutBox.h"
#include "Notifier.h"
#include "SuiteResources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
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

TEST(SuiteResources, WindowsShowTheInstalledThemeIconElseTheCarriedOne)
{
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QTemporaryDir themes;
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    // Nothing installed, as for a program run from its build folder.
    const QIcon carried = SuiteResources::windowIcon();
    EXPECT_TRUE(carried.availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(carried.pixmap(48).toImage(), SuiteResources::suiteIcon().pixmap(48).toImage());

    // Installed where the package puts it: the theme's picture is shown.
    const QString folder = themes.path() + QStringLiteral("/hicolor/48x48/apps");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.path() + QStringLiteral("/hicolor/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage installed(48, 48, QImage::Format_ARGB32);
    installed.fill(Qt::green);
    ASSERT_TRUE(installed.save(folder + QStringLiteral("/verno-suite.png")));
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon themed = SuiteResources::windowIcon();
    EXPECT_EQ(themed.name(), QStringLiteral("verno-suite"));
    EXPECT_EQ(themed.pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::green));

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}
