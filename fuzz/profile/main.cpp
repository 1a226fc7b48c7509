// The INI profile on any file: the input is the file, then NUL-separated a section, a key
// and a value to write. What is written reads back, and every line the write does not
// touch keeps its bytes.
#include "FuzzSupport.h"

#include "ProfileFile.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a read gives for a written value: trimmed, one pair of quotes gone, clipped to the
// buffer.
QString readForm(const QString& value)
{
    QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(ProfileFile::defaultBufferSize - 1);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString path = FuzzSupport::writeScratch(QStringLiteral("settings.ini"), parts.value(0));
    const QString section = QString::fromUtf8(parts.value(1, "Dev"));
    const QString key = QString::fromUtf8(parts.value(2, "Mode"));
    const QString value = QString::fromUtf8(parts.value(3, "1"));
    const ProfileFile ini(path);
    ini.readString(section, key, QStringLiteral("default"));

    const QByteArray before = fileBytes(path);
    if (!ini.writeString(section, key, value)) {
        if (fileBytes(path) != before)
            FuzzSupport::fail("a refused write changed the file");
        return 0;
    }
    const QString read = ini.readString(section, key, QStringLiteral("\x01missing"));
    if (read != readForm(value))
        FuzzSupport::fail("a written value does not read back", read + QStringLiteral(" <> ") + readForm(value));

    // The lines before and after the touched ones are the same bytes: one line at most is
    // replaced or gets the break it lacked, and at most a header, a key line and the empty
    // rest after the new final break are new.
    const QList<QByteArray> old = before.split('\n');
    const QList<QByteArray> now = fileBytes(path).split('\n');
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    if (old.size() - head - tail > 1 || now.size() - head - tail > 4)
        FuzzSupport::fail("a write changed lines it does not touch", QString::fromUtf8(before));
    return 0;
}
