#include "ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

struct Lines {
    QStringList lines;
    bool crlf = false;
};

bool readLines(const QString& path, Lines& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    out.crlf = text.contains(QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.lines = text.split(QLatin1Char('\n'));
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast(); // the final line break
    return true;
}

// The name of a section header line, or a null string for any other line.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close <= 0)
        return {};
    const QString name = t.mid(1, close - 1).trimmed();
    return name.isNull() ? QString(QLatin1String("")) : name;
}

bool isComment(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

// Splits a key line; false for lines that hold no key.
bool keyLine(const QString& line, QString& key, QString& value)
{
    if (isComment(line) || !sectionName(line).isNull())
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The index of the first header line of the section, or -1.
qsizetype findSection(const QStringList& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize) const
{
    const qsizetype room = bufferSize > 0 ? bufferSize - 1 : 0;
    QString result = defaultValue;
    while (!result.isEmpty() && result.back() == QLatin1Char(' '))
        result.chop(1);

    Lines file;
    if (readLines(m_path, file)) {
        const qsizetype start = findSection(file.lines, section);
        if (start >= 0) {
            for (qsizetype i = start + 1; i < file.lines.size(); ++i) {
                if (!sectionName(file.lines[i]).isNull())
                    break;
                QString k, v;
                if (keyLine(file.lines[i], k, v) && sameName(k, key)) {
                    result = unquoted(v);
                    break;
                }
            }
        }
    }
    return result.left(room);
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || section.contains(QLatin1Char(']')) ||
        key.contains(QLatin1Char('=')) || key.trimmed().isEmpty() || key.trimmed().startsWith(QLatin1Char(';')) ||
        key.trimmed().startsWith(QLatin1Char('[')))
        return false;

    Lines file;
    if (QFile::exists(m_path) && !readLines(m_path, file))
        return false;

    QStringList& lines = file.lines;
    const qsizetype start = findSection(lines, section);
    if (start < 0) {
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(key.trimmed() + QLatin1Char('=') + value);
    } else {
        qsizetype lastFilled = start; // a new key goes after the section's last non-blank line
        bool replaced = false;
        for (qsizetype i = start + 1; i < lines.size(); ++i) {
            if (!sectionName(lines[i]).isNull())
                break;
            QString k, v;
            if (keyLine(lines[i], k, v) && sameName(k, key)) {
                lines[i] = k + QLatin1Char('=') + value;
                replaced = true;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                lastFilled = i;
        }
        if (!replaced)
            lines.insert(lastFilled + 1, key.trimmed() + QLatin1Char('=') + value);
    }

    const QLatin1String eol(file.crlf ? "\r\n" : "\n");
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(eol) + eol).toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
