#include "CheckedSaveFile.h"

bool CheckedSaveFile::open(OpenMode mode)
{
    return QSaveFile::open(mode | QIODevice::Unbuffered);
}

bool CheckedSaveFile::commit()
{
    if (QSaveFile::commit())
        return true;
    // The close inside commit clears the error of the write.
    if (!m_writeFailure.isEmpty())
        setErrorString(m_writeFailure);
    return false;
}

qint64 CheckedSaveFile::writeData(const char* data, qint64 length)
{
    // The rest of a write cut short is written again: that write fails with the system's
    // reason, which QSaveFile keeps for commit (a write that writes nothing answers -1).
    for (qint64 done = 0; done < length;) {
        const qint64 wrote = QSaveFile::writeData(data + done, length - done);
        if (wrote <= 0) {
            if (m_writeFailure.isEmpty())
                m_writeFailure = errorString();
            return -1;
        }
        done += wrote;
    }
    return length;
}
