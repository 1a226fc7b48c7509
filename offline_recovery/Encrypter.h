#pragma once

#include "IEncrypter.h"

// The tool's string encrypter: the framework's cipher under the key of the tool's
// settings, read on every call. The key is the suite's shared one, so values enciphered
// by the other applications read back here.
class Encrypter : public IEncrypter {
public:
    QString Encrypt(const QString& Value) override;
    QString Decrypt(const QString& Value) override;

    // Raises when the setting is not exactly 9 upper-case ASCII letters: a wrong key would
    // encipher what nobody can read back.
    static QString key();
};
