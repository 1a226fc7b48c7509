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

// A well-formed text goes as UTF-8. One holding an unpaired surrogate, which UTF-8 cannot
// carry, goes as its UTF-16 code units behind a byte that never starts UTF-8.
constexpr char utf16Marker = '\xFF';

QByteArray plainBytes(const QString& value)
{
    if (value.isValidUtf16())
        return value.toUtf8();
    QByteArray bytes(1, utf16Marker);
    for (const QChar c : value) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QString plainText(const QByteArray& bytes)
{
    if (!bytes.startsWith(utf16Marker))
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve((bytes.size() - 1) / 2);
    for (qsizetype i = 1; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes.at(i));
        const auto high = static_cast<unsigned char>(bytes.at(i + 1));
        text.append(QChar(static_cast<char16_t>(low | high << 8)));
    }
    return text;
}

} // namespace

QByteArray Cipher::cipher(const QString& value, const QString& key) const
{
    return SecretBox::seal(plainBytes(value), derive(key));
}

QString Cipher::decipher(const QByteArray& enciphered, const QString& key) const
{
    const std::optional<QByteArray> plain = SecretBox::open(enciphered, derive(key));
    if (!plain)
        throw RaisedError(VbError::InvalidProcedureCall, QStringLiteral("Cipher.decipher"),
                          QStringLiteral("O texto não foi cifrado com esta chave"));
    return plainText(*plain);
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
