#include "ServerFixture.h"
#include "frmService.h"

#include <QImage>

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
