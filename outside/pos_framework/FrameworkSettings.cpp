#include "FrameworkSettings.h"

#include "PlainFile.h"
#include "PrivateFolder.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The text after "=" of the last "Key=" line in a [Section] of the file, as it stands; a
// null string when the key is not "Section/Key" or no such line is there.
QString lineValue(const QString& path, const QString& key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash <= 0 || key.indexOf(QLatin1Char('/'), slash + 1) >= 0)
        return {};
    const QString section = key.left(slash);
    const QString name = key.mid(slash + 1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString found;
    bool inSection = false;
    for (const QString& whole : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = whole.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.endsWith(QLatin1Char(']')) && line.sliced(1, line.size() - 2).trimmed() == section;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 && !line.startsWith(QLatin1Char(';')) && line.left(eq).trimmed() == name)
            found = line.mid(eq + 1);
    }
    return found;
}

// A value read as the settings read one, quotes, escapes, comment and blanks included, but
// with a comma kept as a character of the text.
QString wholeValue(QStringView raw)
{
    QString out;
    bool quoted = false;
    bool segmentStart = true; // blanks are dropped at the start and after a closing quote
    qsizetype kept = 0;       // out without the blanks after its last unquoted character
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QChar c = raw[i];
        if (c == u'"') {
            quoted = !quoted;
            segmentStart = !quoted;
            kept = out.size();
            continue;
        }
        if (!quoted && c == u';')
            break;
        if (!quoted && (c == u' ' || c == u'\t')) {
            if (!segmentStart)
                out += c;
            continue;
        }
        segmentStart = false;
        if (c == u'\\' && i + 1 < raw.size()) {
            static const QString names = QStringLiteral("abfnrtv\"'?\\");
            static const QString chars = QStringLiteral("\a\b\f\n\r\t\v\"'?\\");
            const QChar e = raw[++i];
            if (const qsizetype at = names.indexOf(e); at >= 0) {
                out += chars[at];
            } else if (e == u'x' || (e >= u'0' && e <= u'7')) {
                const int base = e == u'x' ? 16 : 8;
                char32_t code = e == u'x' ? 0 : e.unicode() - u'0';
                bool digit = true;
                while (i + 1 < raw.size() && code <= 0xffff) {
                    const int d = QString(raw[i + 1]).toInt(&digit, base);
                    if (!digit)
                        break;
                    code = code * base + d;
                    ++i;
                }
                out += QChar(char16_t(code));
            } // any other escape stands for nothing
            kept = out.size();
            continue;
        }
        out += c;
        kept = out.size();
    }
    out.truncate(kept);
    return out;
}

} // namespace

namespace FrameworkSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Verno/PosFramework.ini");
}

QVariant value(const QString& key, const QVariant& fallback)
{
    // Only a plain file: a pipe in its place would hold the program waiting for a writer.
    if (!PlainFile::isPlainOrMissing(filePath()))
        return fallback;
    const QVariant read = QSettings(filePath(), QSettings::IniFormat).value(key, fallback);
    // The settings read an unquoted "a, b" as a list of trimmed parts, and nothing here is
    // a list: such a value was written by hand (a path with a comma, say), so it is read
    // whole from its line. A value the settings wrote is quoted and reads as it is.
    if (read.typeId() == QMetaType::QStringList) {
        const QString line = lineValue(filePath(), key);
        if (!line.isNull())
            return wholeValue(line);
    }
    return read;
}

void setValue(const QString& key, const QVariant& value)
{
    // The file may hold the central connection: private of its own before the first write
    // (the settings' atomic save keeps the mode of the file it replaces).
    PrivateFolder::makePathFor(filePath());
    PrivateFolder::makePrivateFile(filePath());
    if (!PlainFile::isPlainOrMissing(filePath()))
        return;
    QSettings settings(filePath(), QSettings::IniFormat);
    // The settings write the whole file, a value read as a list as "a, b": one written by
    // hand with a comma goes back as the text it is, quoted.
    for (const QString& other : settings.allKeys()) {
        if (settings.value(other).typeId() != QMetaType::QStringList)
            continue;
        const QString line = lineValue(filePath(), other);
        if (!line.isNull())
            settings.setValue(other, wholeValue(line));
    }
    settings.setValue(key, value);
    settings.sync();
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/");
}

QString offlineStorePath()
{
    return value(QStringLiteral("Stores/Offline"), dataFolder() + QStringLiteral("Offline/Movements.db")).toString();
}

int transferPauseMs()
{
    return qBound(0, value(QStringLiteral("Transfer/PauseMs"), 150).toInt(), 5000);
}

} // namespace FrameworkSettings
