#include <QCoreApplication>
#include <gtest/gtest.h>

// The model layers' test programs: a QCoreApplication for timers and events, no widgets.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
