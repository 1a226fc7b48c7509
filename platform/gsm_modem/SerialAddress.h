#pragma once

#include <QString>

#include <optional>

// Where a modem is reached: the serial device and its speed, read from a connection
// parameter such as "COM1, 9600" or "/dev/ttyUSB0, 115200". "COMn" names the n-th port of
// the machine through a pattern whose "%1" stands for n - 1 ("/dev/ttyS%1" unless the
// environment's VERNO_COM_PORT_PATTERN says otherwise, "/dev/ttyUSB%1" for instance).
struct SerialAddress {
    static constexpr int defaultBaud = 9600;

    QString device;
    int baud = defaultBaud;

    // Nothing for a parameter that names no port, a speed that is not a standard one, or
    // anything after the speed.
    static std::optional<SerialAddress> parse(const QString& parameter, const QString& comPattern = comPortPattern());
    static QString comPortPattern();

    bool operator==(const SerialAddress&) const = default;
};
