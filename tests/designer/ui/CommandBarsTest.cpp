#include "CommandBars.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class CommandBarsTest : public ::testing::Test {
protected:
    CommandBarsTest() : bars(&host)
    {
        bars.addPopup(1000, QStringLiteral("File"));
        bars.addButton(1000, 101, QStringLiteral("Save"));
        bars.addButton(1000, 111, QStringLiteral("Close"), true);
        toolBar = bars.addToolBar(QStringLiteral("Standard"), Qt::TopToolBarArea);
        bars.addButton(toolBar, 101, QStringLiteral("Save"));
        bars.addButton(toolBar, 120, QStringLiteral("Toggle"))->setCheckable(true);
    }

    QMainWindow host;
    CommandBars bars;
    QToolBar* toolBar = nullptr;
};

TEST_F(CommandBarsTest, ANumberPlacedTwiceIsOneControl)
{
    CommandBarControl* save = bars.findControl(101);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(bars.findControl(1000)->menu()->actions().contains(save));
    EXPECT_TRUE(toolBar->actions().contains(save));
    EXPECT_EQ(save->getId(), 101);
    EXPECT_EQ(bars.findControl(999), nullptr);
    EXPECT_EQ(bars.toolBar(QStringLiteral("Standard")), toolBar);
}

TEST_F(CommandBarsTest, AGroupBeginsWithASeparator)
{
    const QList<QAction*> items = bars.findControl(1000)->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], bars.findControl(101));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], bars.findControl(111));
}

TEST_F(CommandBarsTest, APickReportsTheControlWithTheMarkTheUserSaw)
{
    CommandBarControl* toggle = bars.findControl(120);
    QList<bool> seen;
    QObject::connect(&bars, &CommandBars::executed, [&](CommandBarControl* control) {
        EXPECT_EQ(control, toggle);
        seen.append(control->getChecked());
    });
    toggle->trigger();
    EXPECT_FALSE(toggle->getChecked()); // nobody flipped it
    toggle->setChecked(true);
    toggle->trigger();
    EXPECT_EQ(seen, (QList<bool>{false, true}));
    EXPECT_TRUE(toggle->getChecked());
}

TEST_F(CommandBarsTest, AnyControlTakesACheckMark)
{
    CommandBarControl* save = bars.findControl(101);
    save->setChecked(true);
    EXPECT_TRUE(save->getChecked());
    EXPECT_TRUE(save->isChecked());
}

}

namespace {

TEST_F(CommandBarsTest, APopupControlOpensItsMenuAButtonNothing)
{
    bars.findControl(101)->showAsPopup();
    QMenu* menu = bars.findControl(1000)->menu();
    EXPECT_FALSE(menu->isVisible());
    bars.findControl(1000)->showAsPopup();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

}
