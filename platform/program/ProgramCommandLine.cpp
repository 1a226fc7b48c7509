#include "ProgramCommandLine.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
}

ProgramCommandLine::ProgramCommandLine(const QString& description)
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
    m_parser.addVersionOption();
}

void ProgramCommandLine::acceptPositionalArguments(const QString& name, const QString& description,
                                                   const QString& syntax)
{
    m_parser.addPositionalArgument(name, description, syntax);
    m_positional = true;
}

void ProgramCommandLine::handOnOtherArguments(const QString& name, const QString& description,
                                              const QString& syntax)
{
    m_parser.addPositionalArgument(name, description, syntax);
    m_handOn = true;
}

QStringList ProgramCommandLine::takeHandedOn(const QStringList& arguments)
{
    static const QStringList own{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--help-all"),
                                 QStringLiteral("-v"), QStringLiteral("--version")};
    QStringList kept{arguments.value(0)};
    m_handedOn.clear();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            m_handedOn += arguments.mid(i + 1);
            break;
        }
        (own.contains(arguments[i]) ? kept : m_handedOn) << arguments[i];
    }
    return kept;
}

std::optional<int> ProgramCommandLine::parse(int argc, char** argv)
{
    // The arguments as the application object gives them; a start that goes on makes no
    // application object here, as its own comes next.
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A plain core application for the help only: it names the program in the usage and
    // needs no display.
    const auto helpText = [&] {
        int probeArgc = argc;
        const QCoreApplication probe(probeArgc, argv);
        return m_parser.helpText();
    };
    bool ok = m_parser.parse(m_handOn ? takeHandedOn(arguments) : arguments);
    QString error = m_parser.errorText();
    if (ok && !m_positional && !m_parser.positionalArguments().isEmpty()) {
        ok = false;
        error = QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
    }
    if (!ok) {
        print(stderr, error + QLatin1Char('\n') + helpText());
        return usageError;
    }
    if (m_parser.isSet(QStringLiteral("help")) || m_parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, helpText());
        return 0;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                          + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}
