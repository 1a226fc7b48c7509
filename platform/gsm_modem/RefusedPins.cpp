#include "RefusedPins.h"

#include "CheckedSaveFile.h"
#include "PrivateFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

QJsonObject readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.read(1 << 20)).object();
}

} // namespace

RefusedPins& RefusedPins::process()
{
    static RefusedPins records;
    return records;
}

QString RefusedPins::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/RefusedPins.json");
}

bool RefusedPins::kept(const QString& sim)
{
    return sim.startsWith(QLatin1String("ICCID ")) || sim.startsWith(QLatin1String("IMSI "));
}

// Keyed by the SIM, so the same wrong PIN on two SIMs gives two digests.
QByteArray RefusedPins::digestOf(const QString& sim, const QString& pin)
{
    return QCryptographicHash::hash((sim + QLatin1Char('\n') + pin).toUtf8(), QCryptographicHash::Sha256).toHex();
}

// What other programs recorded for the SIM joins this process's record.
void RefusedPins::merge(const QString& sim)
{
    if (!kept(sim))
        return;
    const QJsonObject stored = readFile(defaultFile()).value(sim).toObject();
    Record& record = m_records[sim];
    for (const QJsonValue& digest : stored.value(QStringLiteral("refused")).toArray())
        record.digests.insert(digest.toString().toLatin1());
    record.refusals = qMax(record.refusals, stored.value(QStringLiteral("refusals")).toInt());
}

void RefusedPins::store(const QString& sim)
{
    if (!kept(sim))
        return;
    const QString path = defaultFile();
    QJsonObject all = readFile(path);
    const Record& record = m_records[sim];
    QJsonArray digests;
    for (const QByteArray& digest : record.digests)
        digests.append(QString::fromLatin1(digest));
    all.insert(sim, QJsonObject{{QStringLiteral("refused"), digests}, {QStringLiteral("refusals"), record.refusals}});

    PrivateFolder::makePathFor(path);
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("gsm modem: the refused PINs cannot be kept in %s", qPrintable(path));
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    if (!file.commit())
        qWarning("gsm modem: the refused PINs cannot be kept in %s", qPrintable(path));
}

bool RefusedPins::mayOffer(const QString& sim, const QString& pin)
{
    merge(sim);
    const Record record = m_records.value(sim);
    return record.refusals < maxRefusals && !record.digests.contains(digestOf(sim, pin));
}

bool RefusedPins::wasRefused(const QString& sim, const QString& pin)
{
    merge(sim);
    return m_records.value(sim).digests.contains(digestOf(sim, pin));
}

void RefusedPins::refused(const QString& sim, const QString& pin)
{
    merge(sim);
    Record& record = m_records[sim];
    record.digests.insert(digestOf(sim, pin));
    ++record.refusals;
    store(sim);
}

void RefusedPins::accepted(const QString& sim)
{
    merge(sim);
    m_records[sim].refusals = 0;
    store(sim);
}

bool RefusedPins::anyCounted()
{
    for (const Record& record : std::as_const(m_records))
        if (record.refusals > 0)
            return true;
    const QJsonObject stored = readFile(defaultFile());
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (it.value().toObject().value(QStringLiteral("refusals")).toInt() > 0)
            return true;
    return false;
}
