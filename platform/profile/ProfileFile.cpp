#include "ProfileFile.h"

#include "CheckedSaveFile.h"
#include "PlainFile.h"
#include "Utf8Text.h"

#include <QFile>

#include <vector>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

// One line as the file holds it. A write replaces or adds lines and copies every other
// line's bytes, its own line break included, so bytes that are not UTF-8, a byte-order
// mark and mixed line breaks survive it.
struct Line {
    QByteArray bytes; // without its line break
    QByteArray eol;   // "\r\n", "\n", or empty for a last line without one
    QString text;     // decoded, for finding names
};

struct Lines {
    QByteArray prefix; // the byte-order mark, when the file starts with one
    std::vector<Line> lines;
    bool crlf = false; // the break that added lines get
};

Line makeLine(QByteArray bytes, QByteArray eol)
{
    // A line may start with U+FEFF as a name's first character: only the file's own mark,
    // taken off before, is no text.
    QString text = Utf8Text::decode(bytes);
    return Line{std::move(bytes), std::move(eol), std::move(text)};
}

// Only a plain file is read: a pipe in its place would hold the program waiting for a
// writer, and is then neither read nor written.
bool readLines(const QString& path, Lines& out)
{
    QFile file;
    if (!PlainFile::openForReading(file, path))
        return false;
    QByteArray content = file.readAll();
    if (content.startsWith(byteOrderMark)) {
        out.prefix = byteOrderMark;
        content.remove(0, byteOrderMark.size());
    }
    out.crlf = content.contains("\r\n");
    qsizetype from = 0;
    while (from < content.size()) {
        const qsizetype newline = content.indexOf('\n', from);
        if (newline < 0) {
            out.lines.push_back(makeLine(content.mid(from), QByteArray()));
            break;
        }
        const bool cr = newline > from && content[newline - 1] == '\r';
        const qsizetype end = cr ? newline - 1 : newline;
        out.lines.push_back(makeLine(content.mid(from, end - from), cr ? QByteArray("\r\n") : QByteArray("\n")));
        from = newline + 1;
    }
    return true;
}

// Section and key names lose their surrounding blanks wherever they are compared or
// written, as the lines of the file do: a name written is a name found.
QString nameOf(const QString& name)
{
    return name.trimmed();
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
    const QString name = nameOf(t.mid(1, close - 1));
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
    key = nameOf(line.left(eq));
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
qsizetype findSection(const std::vector<Line>& lines, const QString& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i].text);
        if (!name.isNull() && sameName(name, section))
            return static_cast<qsizetype>(i);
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
        const auto& lines = file.lines;
        const qsizetype start = findSection(lines, nameOf(section));
        if (start >= 0) {
            for (size_t i = static_cast<size_t>(start) + 1; i < lines.size(); ++i) {
                if (!sectionName(lines[i].text).isNull())
                    break;
                QString k, v;
                if (keyLine(lines[i].text, k, v) && sameName(k, nameOf(key))) {
                    result = unquoted(v);
                    break;
                }
            }
        }
    }
    return result.left(room);
}

bool ProfileFile::writeString(const QString& rawSection, const QString& rawKey, const QString& value) const
{
    const QString section = nameOf(rawSection);
    const QString key = nameOf(rawKey);
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || section.contains(QLatin1Char(']')) ||
        key.contains(QLatin1Char('=')) || key.isEmpty() || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('[')))
        return false;

    Lines file;
    if (QFile::exists(m_path) && !readLines(m_path, file))
        return false;

    auto& lines = file.lines;
    const QByteArray eol(file.crlf ? "\r\n" : "\n");
    // A line added after the last one gives that line the break it lacked.
    const auto insertAt = [&](size_t position, const QString& text) {
        if (position == lines.size() && !lines.empty() && lines.back().eol.isEmpty())
            lines.back().eol = eol;
        lines.insert(lines.begin() + static_cast<qsizetype>(position), makeLine(text.toUtf8(), eol));
    };
    const qsizetype start = findSection(lines, section);
    if (start < 0) {
        insertAt(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertAt(lines.size(), key + QLatin1Char('=') + value);
    } else {
        size_t lastFilled = static_cast<size_t>(start); // a new key goes after the section's last non-blank line
        bool replaced = false;
        for (size_t i = lastFilled + 1; i < lines.size(); ++i) {
            if (!sectionName(lines[i].text).isNull())
                break;
            QString k, v;
            if (keyLine(lines[i].text, k, v) && sameName(k, key)) {
                // The key keeps its spelling, its bytes and the line its break.
                Line& line = lines[i];
                line.bytes = line.bytes.left(line.bytes.indexOf('=') + 1) + value.toUtf8();
                replaced = true;
                break;
            }
            if (!lines[i].text.trimmed().isEmpty())
                lastFilled = i;
        }
        if (!replaced)
            insertAt(lastFilled + 1, key + QLatin1Char('=') + value);
    }

    QByteArray bytes = file.prefix;
    for (const Line& line : lines)
        bytes += line.bytes + line.eol;
    CheckedSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Settings may hold secrets kept in the clear; an older file readable by others is
    // tightened as it is replaced.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(bytes);
    return out.commit();
}
