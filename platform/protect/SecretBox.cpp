#include "SecretBox.h"

#include "Utf8Text.h"

#include <sodium.h>

static_assert(SecretBox::keySize == crypto_secretbox_KEYBYTES);

namespace {
// A text holding an unpaired surrogate, which UTF-8 cannot carry, goes as its UTF-16 code
// units behind a byte that never starts UTF-8.
constexpr char utf16Marker = '\xFF';
}

namespace SecretBox {

bool start()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray seal(const QByteArray& plain, KeyBytes key)
{
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key.data());
    return sealed;
}

std::optional<QByteArray> open(const QByteArray& sealed, KeyBytes key)
{
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead)
        return std::nullopt;
    QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   key.data()) != 0)
        return std::nullopt;
    return plain;
}

QByteArray textBytes(const QString& text)
{
    if (text.isValidUtf16())
        return text.toUtf8();
    QByteArray bytes(1, utf16Marker);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QString bytesText(const QByteArray& bytes)
{
    if (!bytes.startsWith(utf16Marker))
        return Utf8Text::decode(bytes);
    QString text;
    text.reserve((bytes.size() - 1) / 2);
    for (qsizetype i = 1; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes.at(i));
        const auto high = static_cast<unsigned char>(bytes.at(i + 1));
        text.append(QChar(static_cast<char16_t>(low | high << 8)));
    }
    return text;
}

} // namespace SecretBox
