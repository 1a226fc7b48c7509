#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

class ModemSimulator;

// The simulator's terminal side for a person: prints each message the modem took (and with
// trace every AT command), and takes commands on stdin that change how the modem answers
// from then on. A stdin that ends (a program started in the background) leaves the modem
// running as it is.
class ModemConsole : public QObject {
public:
    ModemConsole(ModemSimulator& modem, bool trace, FILE* out = stdout);

    // A command line as typed; what the modem does from now on, or the usage.
    QByteArray command(const QByteArray& line);
    void refuse(const QByteArray& code);
    void printUsage();

private:
    void readInput();
    void printNew();
    void print(const QByteArray& line);

    ModemSimulator& m_modem;
    const bool m_trace;
    FILE* const m_out;
    QSocketNotifier m_input;
    QTimer m_poll;
    QByteArray m_pending; // typed, no line end yet
    qsizetype m_messagesShown = 0;
    qsizetype m_commandsShown = 0;
};
