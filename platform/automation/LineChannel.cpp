#include "LineChannel.h"

#include "LogCategories.h"

#include <QDebug>

LineChannel::LineChannel(QObject* parent) : QObject(parent) {}

LineChannel::~LineChannel() = default;

void LineChannel::send(const QByteArray& line)
{
    if (m_open)
        write(line + '\n');
}

void LineChannel::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_partial.clear();
    closeTransport();
    emit closed();
}

void LineChannel::inputHasEnded()
{
    if (!m_open || m_inputEnded)
        return;
    m_inputEnded = true;
    m_partial.clear();
    emit endOfInput();
}

void LineChannel::transportEnded()
{
    if (!m_open)
        return;
    m_open = false;
    m_partial.clear();
    emit closed();
}

void LineChannel::feed(const QByteArray& bytes)
{
    qsizetype start = 0;
    while (m_open) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        if (m_partial.size() + (end - start) > maxLineLength) {
            qCWarning(lcAutomation, "a line longer than %lld bytes, closing the connection", qlonglong(maxLineLength));
            close();
            return;
        }
        QByteArray line = m_partial + bytes.mid(start, end - start);
        m_partial.clear();
        start = end + 1;
        emit lineReceived(line);
    }
    if (!m_open)
        return;
    m_partial += bytes.mid(start);
    if (m_partial.size() > maxLineLength) {
        qCWarning(lcAutomation, "a line longer than %lld bytes, closing the connection", qlonglong(maxLineLength));
        close();
    }
}
