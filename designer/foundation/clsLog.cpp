#include "clsLog.h"

#include "LocalClock.h"
#include "RaisedError.h"
#include "UtilityGlobal.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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
    return m_clock ? m_clock() : LocalClock::timeOfDay();
}

void clsLog::write(LogStore::Entry&& entry)
{
    if (!m_store)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsLog"));
    const qsizetype length = LogStore::lengthOf(entry);
    if (m_store->length() + length > m_capacity)
        throw RaisedError::vb(VbError::OutOfMemory, QStringLiteral("clsLog"));
    m_store->append(std::move(entry));
}

bool clsLog::addEntry(const QString& text)
{
    return add(text, LogStore::Ending::None);
}

bool clsLog::add(const QString& text, LogStore::Ending ending)
{
    if (!m_store)
        return false;
    // The entry keeps the indentation it was built with, also when written again after a
    // save and clear.
    LogStore::Entry entry{text, now(), colours[m_colourIndex], m_indentation, ending};
    try {
        write(std::move(entry));
        return true;
    } catch (const RaisedError& e) {
        if (e.number != VbError::OutOfMemory)
            return false;
    }
    saveLog();
    clearLog();
    try {
        write(std::move(entry)); // not taken by the first write, which threw
        return true;
    } catch (const RaisedError&) {
        return false;
    }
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = m_store->toUtf8();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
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
    add(text, LogStore::Ending::BlockStart);
    m_indentation += indentStep;
}

void clsLog::endEntryBlock(const QString& text)
{
    if (m_indentation < indentStep)
        return;
    m_indentation -= indentStep;
    if (!text.isEmpty())
        add(text, LogStore::Ending::BlockEnd);
    advanceColour();
}
