#include "IsolatedHome.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets a QApplication: widgets, timers and sockets need one, and
// QT_QPA_PLATFORM=offscreen keeps it headless. The home is set before Qt reads any path.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    IsolatedHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
