#include "Cipher.h"

#include "RaisedError.h"
#include "SecretBox.h"

#include <sodium.h>

#include <array>

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

Key derive(const QString& keyText)
{
    if (!SecretBox::start())
        throw RaisedError(VbError::OutOfMemory, QStringLiteral("Cipher"),
                          QStringLiteral("Não foi possível iniciar a cifra"));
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
    return SecretBox::seal(SecretBox::textBytes(value), derive(key));
}

QString Cipher::decipher(const QByteArray& enciphered, const QString& key) const
{
    const std::optional<QByteArray> plain = SecretBox::open(enciphered, derive(key));
    if (!plain)
        throw RaisedError(VbError::InvalidProcedureCall, QStringLiteral("Cipher.decipher"),
                          QStringLiteral("O texto não foi cifrado com esta chave"));
    return SecretBox::bytesText(*plain);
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
                          QStringLiteral("O texto não está codificado"));
    return *result;
}
