#pragma once

#include <QString>

// An application's own string encrypter: the framework hands it every text it needs
// enciphered or deciphered.
class IEncrypter {
public:
    virtual ~IEncrypter() = default;
    virtual QString Encrypt(const QString& Value) = 0;
    virtual QString Decrypt(const QString& Value) = 0;
};
