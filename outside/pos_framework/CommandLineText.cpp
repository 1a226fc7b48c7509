#include "CommandLineText.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v');
}

bool needsQuotes(const QString& argument)
{
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (isBlank(c) || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

QString quoted(const QString& argument)
{
    QString out(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled, and one more escapes it.
        const qsizetype written = c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes;
        out += QString(written, QLatin1Char('\\'));
        out += c;
        backslashes = 0;
    }
    // Before the closing quote too.
    out += QString(2 * backslashes, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

} // namespace

namespace CommandLineText {

QString join(const QStringList& arguments)
{
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& argument : arguments)
        parts << (needsQuotes(argument) ? quoted(argument) : argument);
    return parts.join(QLatin1Char(' '));
}

QStringList split(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    qsizetype backslashes = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            inArgument = true;
            continue;
        }
        if (c == QLatin1Char('"')) {
            current += QString(backslashes / 2, QLatin1Char('\\'));
            if (backslashes % 2 == 1)
                current += c;
            else
                inQuotes = !inQuotes;
            backslashes = 0;
            inArgument = true;
            continue;
        }
        current += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        if (isBlank(c) && !inQuotes) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            continue;
        }
        current += c;
        inArgument = true;
    }
    current += QString(backslashes, QLatin1Char('\\'));
    if (inArgument)
        arguments << current;
    return arguments;
}

} // namespace CommandLineText
