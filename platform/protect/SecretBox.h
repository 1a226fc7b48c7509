#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>

// libsodium's secretbox in the one stored form the suite uses: a fresh random nonce, then
// the authenticated box.
namespace SecretBox {

inline constexpr std::size_t keySize = 32;
using KeyBytes = std::span<const unsigned char, keySize>;

// Starts libsodium once for the process; false when it cannot start.
bool start();
// Call start first.
QByteArray seal(const QByteArray& plain, KeyBytes key);
// The plain bytes; nothing when the form is too short, was altered or was sealed under
// another key.
std::optional<QByteArray> open(const QByteArray& sealed, KeyBytes key);

// The bytes that a text is sealed as, and the text again: every text comes back code unit
// for code unit. A well-formed text is its UTF-8.
QByteArray textBytes(const QString& text);
QString bytesText(const QByteArray& bytes);

} // namespace SecretBox
