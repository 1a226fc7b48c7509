#include "Cipher.h"

#include "RaisedError.h"

#include <sodium.h>

#include <array>

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

Key derive(const QString& keyText)
{
    if (sodium_init() < 0)
        throw RaisedError(VbError::OutOfMemory, QStringLiteral("Cipher"), QStringLiteral("libsodium cannot start"));
    static const unsigned char context[] = "Verno.PosFramework.Cipher";
    const QByteArray text = keyText.toUtf8();
    Key key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()), context, sizeof context - 1);
    return key;
}

} // namespace

QByteArray Cipher::cipher(const QString& value, const QString& key) const
{
    const Key k = derive(key);
    const QByteArray plain = value.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, k.data());
    return out;
}

QString Cipher::decipher(const QByteArray& enciphered, const QString& key) const
{
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    const RaisedError refused(VbError::InvalidProcedureCall, QStringLiteral("Cipher.decipher"),
                              QStringLiteral("The text was not enciphered under this key"));
    if (enciphered.size() < overhead)
        throw refused;
    const Key k = derive(key);
    const auto* nonce = reinterpret_cast<const unsigned char*>(enciphered.constData());
    QByteArray plain(enciphered.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(enciphered.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, k.data())
        != 0)
        throw refused;
    return QString::fromUtf8(plain);
}

QString Cipher::encode(const QByteArray& data) const
{
    return QString::fromLatin1(data.toBase64());
}

QByteArray Cipher::decode(const QString& text) const
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.isEmpty())
        throw RaisedError(VbError::InvalidProcedureCall, QStringLiteral("Cipher.decode"),
                          QStringLiteral("The text is not an encoded form"));
    return *result;
}
