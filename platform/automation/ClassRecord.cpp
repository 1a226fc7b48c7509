#include "ClassRecord.h"

#include "AutomationPaths.h"
#include "CheckedSaveFile.h"
#include "PrivateFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Letters, digits, "_" and "-" in parts joined by single dots. A ProgID comes from callers:
// it must not walk out of the record folder.
bool isSafeProgId(const QString& progId)
{
    bool partStarted = false;
    for (const QChar c : progId) {
        if (c == QLatin1Char('.')) {
            if (!partStarted)
                return false;
            partStarted = false;
        } else if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            partStarted = true;
        } else if (c == QLatin1Char('_') || c == QLatin1Char('-')) {
            partStarted = true;
        } else {
            return false;
        }
    }
    return partStarted;
}

} // namespace

QString ClassRecord::fileFor(const QString& progId)
{
    if (!isSafeProgId(progId))
        return {};
    return AutomationPaths::recordFolder() + progId.toLower() + QStringLiteral(".json");
}

bool ClassRecord::write() const
{
    const QString file = fileFor(progId);
    if (file.isEmpty() || !PrivateFolder::makePath(AutomationPaths::recordFolder()))
        return false;
    const QJsonObject o{{QStringLiteral("progId"), progId},
                        {QStringLiteral("classId"), classId},
                        {QStringLiteral("executable"), executable},
                        {QStringLiteral("instancing"), int(instancing)}};
    CheckedSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(o).toJson());
    return out.commit();
}

std::optional<ClassRecord> ClassRecord::find(const QString& progId)
{
    const QString file = fileFor(progId);
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(in.read(64 * 1024)).object();
    ClassRecord r;
    r.progId = o.value(QStringLiteral("progId")).toString();
    r.classId = o.value(QStringLiteral("classId")).toString();
    r.executable = o.value(QStringLiteral("executable")).toString();
    const int instancing = o.value(QStringLiteral("instancing")).toInt(-1);
    if (r.progId.compare(progId, Qt::CaseInsensitive) != 0 || r.executable.isEmpty() || instancing < 0 || instancing > 2)
        return std::nullopt;
    r.instancing = Instancing(instancing);
    return r;
}
