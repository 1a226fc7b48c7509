#pragma once

#include <QByteArray>
#include <QString>

// The framework's string cipher: authenticated secret-key encryption (libsodium
// secretbox) under a key derived from a key text, and a text form of its output. Every
// text deciphers to what was enciphered, code unit for code unit.
class Cipher {
public:
    // A fresh nonce each time, so one text never enciphers to the same form twice.
    QByteArray cipher(const QString& value, const QString& key) const;
    // Raises when the form was not made under this key or was altered.
    QString decipher(const QByteArray& enciphered, const QString& key) const;
    QString encode(const QByteArray& data) const;
    // Raises when the text is not an encoded form.
    QByteArray decode(const QString& text) const;
};
