#include "CheckedSaveFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace {

// The file a commit is about to replace, held by a handle that keeps its data alive after
// the rename drops its last name. Nothing is held when there is no such file.
class ReplacedFile {
public:
    explicit ReplacedFile(const QString& path) : m_handle(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC)) {}
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    ~ReplacedFile()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }

    // Lets the file go; a big one on a thread, where the last close frees its blocks.
    void letGoAside()
    {
        struct stat status {};
        if (m_handle < 0 || ::fstat(m_handle, &status) != 0 || status.st_size < CheckedSaveFile::releasedAsideFrom)
            return;
        try {
            std::thread([handle = m_handle] { ::close(handle); }).detach();
            m_handle = -1;
        } catch (const std::system_error&) {
            // No thread to be had: closed here, as without the hold.
        }
    }

private:
    int m_handle;
};

} // namespace

bool CheckedSaveFile::open(OpenMode mode)
{
    return QSaveFile::open(mode | QIODevice::Unbuffered);
}

bool CheckedSaveFile::commit()
{
    ReplacedFile replaced(fileName());
    if (QSaveFile::commit()) {
        replaced.letGoAside();
        return true;
    }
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
