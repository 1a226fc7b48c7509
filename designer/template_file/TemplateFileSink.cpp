#include "TemplateFileSink.h"

#include "XmlTextWriter.h"

#include <fcntl.h>

#include <system_error>

TemplateFileSink::TemplateFileSink(const QString& vsPath) : m_file(vsPath) {}

TemplateFileSink::~TemplateFileSink()
{
    endParts();
}

void TemplateFileSink::takePart(XmlTextWriter& voOut)
{
    if (voOut.position() < partBytes)
        return;
    if (!m_parts.joinable()) {
        // Opened here, on the thread that made the file; the parts thread only writes.
        if (!opened()) {
            voOut.forget();
            return;
        }
        try {
            m_parts = std::thread([this] { writeParts(); });
        } catch (const std::system_error&) {
            // No thread to be had: the part is written here.
            write(voOut.bytes());
            voOut.forget();
            return;
        }
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_part; });
    m_part = voOut.takeText(std::move(m_spare));
    m_changed.notify_all();
}

bool TemplateFileSink::commit(XmlTextWriter& voOut)
{
    endParts();
    write(voOut.bytes());
    voOut.forget();
    return !m_failed && m_file.commit();
}

void TemplateFileSink::writeParts()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_part || m_ending; });
        if (!m_part)
            return;
        QByteArray part = std::move(*m_part);
        lock.unlock();
        write(part);
        lock.lock();
        m_part.reset();
        m_spare = std::move(part);
        m_changed.notify_all();
    }
}

void TemplateFileSink::endParts()
{
    if (!m_parts.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_parts.join();
}

bool TemplateFileSink::opened()
{
    if (!m_opened && !m_failed) {
        m_opened = m_file.open(QIODevice::WriteOnly);
        m_failed = !m_opened;
    }
    return m_opened && !m_failed;
}

void TemplateFileSink::write(QByteArrayView vsBytes)
{
    if (!opened())
        return;
    if (m_file.write(vsBytes.data(), vsBytes.size()) != vsBytes.size()) {
        m_failed = true;
        return;
    }
    // Only started: commit's sync waits for it. Where it cannot start, the sync does it all.
    ::sync_file_range(m_file.handle(), m_written, vsBytes.size(), SYNC_FILE_RANGE_WRITE);
    m_written += vsBytes.size();
}
