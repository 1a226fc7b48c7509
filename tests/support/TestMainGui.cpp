#include "IsolatedHome.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// Test programs of model layers that measure fonts: a QGuiApplication, no widgets;
// QT_QPA_PLATFORM=offscreen keeps it headless. The home is set before Qt reads any path.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    IsolatedHome home;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
