#include "DoubleStatusWindow.h"

#include <QProgressBar>

#include <gtest/gtest.h>

// Before the first progress, and with nothing to count, the bars show empty rather than
// a busy animation that tells of work going on.
TEST(DoubleStatusWindow, ABarWithNothingToCountShowsEmpty)
{
    DoubleStatusWindow w;
    w.setMode(DoubleStatusWindow::Double);
    w.setStartFlag(true);
    const auto bars = w.findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 2);
    const auto expectEmpty = [&](const char* when) {
        for (const QProgressBar* bar : bars) {
            EXPECT_LT(bar->minimum(), bar->maximum()) << when;
            EXPECT_EQ(bar->value(), 0) << when;
        }
    };
    expectEmpty("at the start");
    w.setOverallProgress(0, 0);
    w.setDetailProgress(3, 0);
    expectEmpty("with totals of 0");
    w.setDetailProgress(2, 5);
    EXPECT_EQ(w.detailValue(), 2);
    EXPECT_EQ(w.detailMaximum(), 5);
}
