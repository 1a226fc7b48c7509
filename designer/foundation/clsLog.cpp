#include "clsLog.h"

#include "CheckedSaveFile.h"
#include "LocalClock.h"
#include "UtilityGlobal.h"

#include <QDir>
#include <QFile>

namespace {
constexpr qint32 indentStep = 3;
}

void clsLog::init(LogStore* store)
{
    setLog(store);
    if (store)
        clearLog();
}

void clsLog::setLog(LogStore* store)
{
    m_store = store;
}

QTime clsLog::now() const
{
    return m_clock ? m_clock() : LocalClock::recentTimeOfDay();
}

bool clsLog::addEntry(const QString& text)
{
    return add(QStringView(text), LogStore::Ending::None);
}

bool clsLog::addEntry(QLatin1StringView text)
{
    return add(text, LogStore::Ending::None);
}

template <typename Text>
bool clsLog::add(Text text, LogStore::Ending ending)
{
    if (!m_store)
        return false;
    // The entry keeps the indentation it was built with, also when written again after a
    // save and clear. A full store counts as out of memory: saved, cleared, written again.
    const LogStore::Entry entry{{}, now(), colours[m_colourIndex], m_indentation, ending};
    if (m_store->append(entry, text, m_capacity))
        return true;
    saveLog();
    clearLog();
    return m_store->append(entry, text, m_capacity);
}

void clsLog::clearLog()
{
    m_indentation = 0;
    if (m_store)
        m_store->clear();
}

bool clsLog::saveLog()
{
    if (!m_store)
        return false;
    QString folder = UtilityGlobal::instance().getLogFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QStringLiteral("Log") +
                         now().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_')) +
                         QStringLiteral(".log");
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(m_store->toUtf8());
    if (!file.commit())
        return false;
    dropOldSavedLogs(folder);
    return true;
}

void clsLog::dropOldSavedLogs(const QString& folder)
{
    const QFileInfoList saved =
        QDir(folder).entryInfoList({QStringLiteral("Log??_??_??.log")}, QDir::Files, QDir::Time);
    for (qsizetype i = keptSavedLogs; i < saved.size(); ++i)
        QFile::remove(saved[i].filePath());
}

void clsLog::startEntryBlock(const QString& text)
{
    advanceColour();
    add(QStringView(text), LogStore::Ending::BlockStart);
    m_indentation += indentStep;
}

void clsLog::endEntryBlock(const QString& text)
{
    if (m_indentation < indentStep)
        return;
    m_indentation -= indentStep;
    if (!text.isEmpty())
        add(QStringView(text), LogStore::Ending::BlockEnd);
    advanceColour();
}
