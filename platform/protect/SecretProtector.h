#pragma once

#include <QString>

// Protects short secrets (a SIM PIN) at rest for the current user: libsodium secretbox
// under a random key kept in a per-user key file (mode 0600, made on first use). A
// protected text starts with a marker; a text without it is a plain value written before
// protection was used and reads back as it is.
class SecretProtector {
public:
    // The key file in the company's data folder ("Verno"), shared by the suite's programs.
    static QString defaultKeyFile();

    explicit SecretProtector(QString keyFile = defaultKeyFile());

    // The protected text form; an empty secret stays empty. Raises 70 when the key file
    // cannot be made or read.
    QString protect(const QString& secret) const;

    // The secret back in the clear. A plain value is returned as it is; a protected value
    // that does not open (another user's key, a damaged text) gives an empty text and a
    // log line that does not show it. Never raises.
    QString unprotect(const QString& stored) const;

    static bool isProtected(const QString& stored);

private:
    QString m_keyFile;
};
