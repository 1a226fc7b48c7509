#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// A program's command line: --help and --version print to stdout and end the program with
// 0, an unknown option or a missing value prints the error and the usage to stderr and ends
// it with 2. It is read before the application object is made, so neither needs a display.
class ProgramCommandLine {
public:
    explicit ProgramCommandLine(const QString& description);

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    // Arguments that are no option are refused unless the program takes them.
    void acceptPositionalArguments(const QString& name, const QString& description, const QString& syntax);
    // For a program that hands its command line on: every argument but --help, --version
    // and their short forms is taken as it stands, options included, and so is every one
    // after "--". handedOn() lists them after parse.
    void handOnOtherArguments(const QString& name, const QString& description, const QString& syntax);
    const QStringList& handedOn() const { return m_handedOn; }

    // The exit code when the program is to end now; nullopt when it runs.
    std::optional<int> parse(int argc, char** argv);

    static constexpr int usageError = 2;

private:
    // Fills m_handedOn; returns the program's own arguments.
    QStringList takeHandedOn(const QStringList& arguments);

    QCommandLineParser m_parser;
    bool m_positional = false;
    bool m_handOn = false;
    QStringList m_handedOn;
};
