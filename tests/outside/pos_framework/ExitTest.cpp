#include "PosFramework.h"
#include "ScopedEnv.h"
#include "StatusWindow.h"
#include "UserInterfaceService.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

// A process can end by exit() from inside its event loop (the display gone, say): the
// framework's windows must not be torn down after the toolkit's own statics.
TEST(PosFrameworkExit, AnExitWithTheWindowsOpenEndsCleanly)
{
    // The child starts afresh with this environment: what an exit leaves to the system (the
    // font library's caches) is no leak of ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    EXPECT_EXIT(
        {
            PosFramework::instance().userInterface().statusWindow().show();
            QTimer::singleShot(0, [] { std::exit(3); });
            QApplication::exec();
        },
        ::testing::ExitedWithCode(3), "");
}
