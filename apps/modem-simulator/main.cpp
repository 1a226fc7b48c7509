#include "ModemConsole.h"
#include "ModemSimulator.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

// A GSM modem on a pseudo terminal, for trying the SMS service and the SMS server without
// one: the first line it prints is the terminal's path, which goes into their settings as
// the connection parameter ("<path>, 9600"). It runs until it is ended (Ctrl-C).
int main(int argc, char** argv)
{
    const ProgramIdentity identity{QStringLiteral("modem-simulator"), {}};
    identity.apply();
    ProgramCommandLine commandLine(QStringLiteral(
        "A GSM modem on a pseudo terminal: answers the AT commands of the SMS programs, prints each message it takes "
        "and takes commands on stdin (refuse [CODE], accept, silent, speak)."));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption pin(QStringLiteral("pin"), QStringLiteral("The SIM asks for this PIN (none asked without)."),
                                 QStringLiteral("PIN"));
    const QCommandLineOption refuse(QStringLiteral("refuse"),
                                    QStringLiteral("Every message is refused with +CMS ERROR: CODE until accept is typed."),
                                    QStringLiteral("CODE"));
    const QCommandLineOption sendDelay(QStringLiteral("send-delay"),
                                       QStringLiteral("The network answers a message this many milliseconds after it."),
                                       QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption trace(QStringLiteral("trace"), QStringLiteral("Prints every AT command the modem gets."));
    parser.addOptions({pin, refuse, sendDelay, trace});
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    bool ok = true;
    const int delay = parser.value(sendDelay).toInt(&ok);
    bool codeOk = true;
    if (parser.isSet(refuse))
        parser.value(refuse).toInt(&codeOk);
    if (!ok || delay < 0 || !codeOk) {
        std::fputs("modem-simulator: --send-delay takes milliseconds and --refuse a number\n", stderr);
        return ProgramCommandLine::usageError;
    }

    QCoreApplication app(argc, argv);
    try {
        ModemSimulator modem;
        if (parser.isSet(pin)) {
            modem.setPin(parser.value(pin).toUtf8());
            modem.setSimState("SIM PIN");
        }
        modem.setSendDelay(delay);
        ModemConsole console(modem, parser.isSet(trace));
        if (parser.isSet(refuse))
            console.refuse(parser.value(refuse).toUtf8());
        const QByteArray path = modem.devicePath().toLocal8Bit();
        std::printf("%s\n", path.constData());
        std::printf("The modem answers on %s: give \"%s\" as the connection parameter of the device settings\n"
                    "(Tessaly10: SetDeviceSettings, or examples/sms_host.py --device; Pellary10: its device settings).\n",
                    path.constData(), modem.connectionParameter().toLocal8Bit().constData());
        console.printUsage();
        return app.exec();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "modem-simulator: %s\n", e.what());
        return 1;
    }
}
