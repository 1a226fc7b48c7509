#include "SecretProtector.h"

#include "LogCategories.h"
#include "PlainFile.h"
#include "PrivateFolder.h"
#include "RaisedError.h"
#include "SecretBox.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#include <cerrno>
#include <unistd.h>

namespace {

const QString source = QStringLiteral("SecretProtector");
const QLatin1String marker("$sb1$");

[[noreturn]] void keyFileError()
{
    throw RaisedError(70, source, QStringLiteral("Permission denied"));
}

void initSodium()
{
    if (!SecretBox::start())
        throw RaisedError::vb(VbError::InvalidProcedureCall, source);
}

// Wipes the key when it goes out of scope.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool readKey(const QString& path, Key& key)
{
    // Only a plain file holds a key: opening or reading a pipe would wait for its writer.
    QFile file;
    if (!PlainFile::openForReading(file, path))
        return false;
    const qint64 n = file.read(reinterpret_cast<char*>(key.bytes), sizeof key.bytes);
    char extra;
    return n == static_cast<qint64>(sizeof key.bytes) && file.read(&extra, 1) == 0;
}

// Makes the key file when it is missing. The new key is written to a private temporary
// file first and linked into place, so two processes starting together agree on one key.
void createKey(const QString& path)
{
    if (!PrivateFolder::makePathFor(path))
        keyFileError();
    Key key;
    randombytes_buf(key.bytes, sizeof key.bytes);
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX")); // mode 0600
    if (!temp.open() || temp.write(reinterpret_cast<const char*>(key.bytes), sizeof key.bytes) !=
                            static_cast<qint64>(sizeof key.bytes) ||
        !temp.flush() || ::fsync(temp.handle()) != 0)
        keyFileError();
    if (::link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0 &&
        errno != EEXIST)
        keyFileError();
}

} // namespace

QString SecretProtector::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/user.key");
}

SecretProtector::SecretProtector(QString keyFile) : m_keyFile(std::move(keyFile)) {}

bool SecretProtector::isProtected(const QString& stored)
{
    return stored.startsWith(marker);
}

QString SecretProtector::protect(const QString& secret) const
{
    if (secret.isEmpty())
        return {};
    initSodium();
    Key key;
    if (!readKey(m_keyFile, key)) {
        if (QFileInfo::exists(m_keyFile))
            keyFileError();
        createKey(m_keyFile);
        if (!readKey(m_keyFile, key))
            keyFileError();
    }
    QByteArray plain = SecretBox::textBytes(secret);
    const QByteArray box = SecretBox::seal(plain, key.bytes);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return marker + QString::fromLatin1(box.toBase64());
}

QString SecretProtector::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    const auto unreadable = [] {
        qCWarning(lcProtect, "a protected value could not be opened; it reads as empty");
        return QString();
    };
    try {
        initSodium();
    } catch (const RaisedError&) {
        return unreadable();
    }
    const QByteArray box = QByteArray::fromBase64(stored.mid(marker.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    Key key;
    if (!readKey(m_keyFile, key))
        return unreadable();
    std::optional<QByteArray> plain = SecretBox::open(box, key.bytes);
    if (!plain)
        return unreadable();
    const QString secret = SecretBox::bytesText(*plain);
    sodium_memzero(plain->data(), static_cast<size_t>(plain->size()));
    return secret;
}
