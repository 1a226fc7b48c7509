#include "IsolatedHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The model layers' test programs: a QCoreApplication for timers and events, no widgets. The home is set
// before Qt reads any path.
int main(int argc, char** argv)
{
    IsolatedHome home;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
