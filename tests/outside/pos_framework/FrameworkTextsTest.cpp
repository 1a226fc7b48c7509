#include "FrameworkTexts.h"
#include "MessageBoxFlags.h"

#include <gtest/gtest.h>

TEST(FrameworkTexts, IdZeroYieldsTheFirstParameterAndOthersFillTheirPlaces)
{
    EXPECT_EQ(FrameworkTexts::text(0, {"Caldoria", "x"}), "Caldoria");
    EXPECT_EQ(FrameworkTexts::text(0, {}), "");
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::TransferMovementCounter, {"3", "7"}), "Movimento 3 de 7");
    // A parameter that looks like a placeholder stays as it is.
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::TransferMovementCounter, {"%2", "7"}), "Movimento %2 de 7");
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::TransferMovementCounter, {"3", "%1"}), "Movimento 3 de %1");
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::TransferMovementCounter, {"%2%1", "50%"}), "Movimento %2%1 de 50%");
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::TransferMovementCounter, {"1"}), "Movimento 1 de %2");
    EXPECT_EQ(FrameworkTexts::text(123456, {"a"}), "");
    EXPECT_EQ(FrameworkTexts::text(FrameworkTexts::CurrentTaskFrame, {}), "Tarefa Actual");
}

TEST(MessageBoxFlags, ButtonsAndIconFromWindowsFlags)
{
    struct Case {
        qint32 flags;
        Notifier::Buttons buttons;
        Notifier::Icon icon;
    };
    const Case cases[] = {
        {0, Notifier::Buttons::Ok, Notifier::Icon::None},
        {16, Notifier::Buttons::Ok, Notifier::Icon::Critical},
        {36, Notifier::Buttons::YesNo, Notifier::Icon::Question},
        {48, Notifier::Buttons::Ok, Notifier::Icon::Exclamation},
        {64, Notifier::Buttons::Ok, Notifier::Icon::Information},
        {1 + 48, Notifier::Buttons::OkCancel, Notifier::Icon::Exclamation},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxFlags::buttons(c.flags), c.buttons) << c.flags;
        EXPECT_EQ(MessageBoxFlags::icon(c.flags), c.icon) << c.flags;
    }
}
