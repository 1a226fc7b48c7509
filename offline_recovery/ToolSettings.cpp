#include "ToolSettings.h"

#include "PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString keyName = QStringLiteral("Encrypter/Key");

// The file holds the suite's shared cipher key: its owner alone reads it. Made 0600
// before the first write (the settings' atomic save keeps the mode of the file it
// replaces), and an older file readable by others is tightened.
void keepPrivate(bool create)
{
    const QString path = ToolSettings::filePath();
    const QByteArray file = QFile::encodeName(path);
    if (create && !QFileInfo::exists(path)) {
        PrivateFolder::makePathFor(path);
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    struct stat st {};
    if (::stat(file.constData(), &st) == 0 && (st.st_mode & 077) != 0 && ::chmod(file.constData(), 0600) != 0)
        qWarning("Dunmere: cannot restrict %s to its owner", file.constData());
}
}

namespace ToolSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Verno/Dunmere.ini");
}

QString encrypterKey()
{
    keepPrivate(false);
    return QSettings(filePath(), QSettings::IniFormat).value(keyName).toString();
}

void setEncrypterKey(const QString& key)
{
    keepPrivate(true);
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyName, key);
    settings.sync();
    keepPrivate(false);
}

} // namespace ToolSettings
