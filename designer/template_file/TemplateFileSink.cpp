#include "TemplateFileSink.h"

#include "XmlTextWriter.h"

#include <fcntl.h>

TemplateFileSink::TemplateFileSink(const QString& vsPath) : m_file(vsPath) {}

void TemplateFileSink::takePart(XmlTextWriter& voOut)
{
    if (voOut.position() < partBytes)
        return;
    write(voOut.bytes());
    voOut.forget();
}

bool TemplateFileSink::commit(XmlTextWriter& voOut)
{
    write(voOut.bytes());
    voOut.forget();
    return !m_failed && m_file.commit();
}

void TemplateFileSink::write(QByteArrayView vsBytes)
{
    if (m_failed)
        return;
    if (!m_opened) {
        m_opened = m_file.open(QIODevice::WriteOnly);
        m_failed = !m_opened;
        if (m_failed)
            return;
    }
    if (m_file.write(vsBytes.data(), vsBytes.size()) != vsBytes.size()) {
        m_failed = true;
        return;
    }
    // Only started: commit's sync waits for it. Where it cannot start, the sync does it all.
    ::sync_file_range(m_file.handle(), m_written, vsBytes.size(), SYNC_FILE_RANGE_WRITE);
    m_written += vsBytes.size();
}
