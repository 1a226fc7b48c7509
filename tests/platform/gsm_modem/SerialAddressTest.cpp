#include "SerialAddress.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* parameter;
    const char* device; // nullptr: refused
    int baud;
};

TEST(SerialAddress, ReadsPortAndSpeed)
{
    const Case cases[] = {
        {"COM1, 9600", "/dev/ttyS0", 9600},
        {"com3", "/dev/ttyS2", 9600},
        {" COM12 ,115200 ", "/dev/ttyS11", 115200},
        {"/dev/ttyUSB0, 57600", "/dev/ttyUSB0", 57600},
        {"/dev/serial/by-id/modem", "/dev/serial/by-id/modem", 9600},
        {"", nullptr, 0},
        {"COM0", nullptr, 0},
        {"COM1, 9601", nullptr, 0},
        {"COM1, fast", nullptr, 0},
        {"COM1, 9600, 8", nullptr, 0},
        {"ttyS0", nullptr, 0},
        {"COMX", nullptr, 0},
    };
    for (const Case& c : cases) {
        const std::optional<SerialAddress> a = SerialAddress::parse(QString::fromLatin1(c.parameter), "/dev/ttyS%1");
        if (!c.device) {
            EXPECT_FALSE(a) << c.parameter;
            continue;
        }
        ASSERT_TRUE(a) << c.parameter;
        EXPECT_EQ(a->device, QString::fromLatin1(c.device)) << c.parameter;
        EXPECT_EQ(a->baud, c.baud) << c.parameter;
    }
}

TEST(SerialAddress, ComPortsFollowThePattern)
{
    EXPECT_EQ(SerialAddress::parse("COM2, 9600", "/dev/ttyUSB%1")->device, "/dev/ttyUSB1");
    qputenv("VERNO_COM_PORT_PATTERN", "/dev/ttyACM%1");
    EXPECT_EQ(SerialAddress::parse("COM1")->device, "/dev/ttyACM0");
    qputenv("VERNO_COM_PORT_PATTERN", "no placeholder");
    EXPECT_EQ(SerialAddress::parse("COM1")->device, "/dev/ttyS0");
    qunsetenv("VERNO_COM_PORT_PATTERN");
}

} // namespace
