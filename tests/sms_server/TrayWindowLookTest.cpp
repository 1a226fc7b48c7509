#include "ServerFixture.h"
#include "frmService.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

// A band of the suite's colour runs across the top above the buttons; the rest is white.
TEST_F(ServerFixture, TheTrayWindowShowsItsBandAboveTheButtonsOnWhite)
{
    settings.setText("TcpServer", "Port", QString::number(freePort()));
    ASSERT_TRUE(modMain::startUp(false));
    frmService* window = modMain::serviceWindow();
    const QImage shown = window->grab().toImage();
    const QColor band = shown.pixelColor(8, 8);
    EXPECT_GT(band.red(), band.blue() + 40) << band.name().toStdString();
    EXPECT_EQ(shown.pixelColor(4, shown.height() - 4), QColor(Qt::white));
    window->exitProgram();
}

// At load the window sits at the bottom right of the desktop's free area (the screen less its
// panels and docks): 16 px in from its right edge and 48 px above its bottom, never under a panel.
TEST(TrayWindowPlace, SitsAtTheBottomRightOfTheFreeArea)
{
    const QSize window(492, 144);
    const struct {
        QRect freeArea;
        QPoint place;
    } cases[] = {
        {QRect(0, 0, 1920, 1080), QPoint(1412, 888)},
        {QRect(0, 0, 1920, 1040), QPoint(1412, 848)},    // a panel along the bottom
        {QRect(64, 32, 1856, 1048), QPoint(1412, 888)},  // a top bar and a dock on the left
        {QRect(1920, 0, 1280, 984), QPoint(2692, 792)},  // the primary screen right of another
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmService::startPosition(c.freeArea, window), c.place)
            << c.freeArea.x() << "," << c.freeArea.y() << " " << c.freeArea.width() << "x" << c.freeArea.height();
}

TEST_F(ServerFixture, TheTrayWindowStartsWithinTheScreensFreeArea)
{
    settings.setText("TcpServer", "Port", QString::number(freePort()));
    ASSERT_TRUE(modMain::startUp(false));
    frmService* window = modMain::serviceWindow();
    const QRect freeArea = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(window->pos(), window->size());
    EXPECT_TRUE(freeArea.contains(placed));
    EXPECT_EQ(placed.right(), freeArea.right() - 16);
    EXPECT_EQ(placed.bottom(), freeArea.bottom() - 48);
    window->exitProgram();
}
