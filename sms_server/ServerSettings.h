#pragma once

#include "ProfileFile.h"

#include <QHostAddress>
#include <QString>

// The program's per-user settings: an INI file in the user's configuration folder,
// one section per group, every value stored as text. The SIM PIN is stored protected.
class ServerSettings {
public:
    static QString defaultPath();

    explicit ServerSettings(QString path = defaultPath());

    const QString& path() const { return m_file.path(); }

    QString text(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is no whole number reads as the default.
    int number(const QString& section, const QString& key, int defaultValue) const;
    bool setText(const QString& section, const QString& key, const QString& value) const;

    // The PIN in the clear; a value stored in the clear by an earlier version reads as it is.
    QString pin() const;
    // False also when it cannot be protected (the key file cannot be made): it is never
    // stored in the clear.
    bool setPin(const QString& pin) const;

    // The guard code handed to the library with every message made here.
    QString guardCode() const;

    // TcpServer/ListenAddress: where TCP clients reach the server; the loopback address
    // unless the setting names another (0.0.0.0 for every address).
    QHostAddress listenAddress() const;
    // TcpServer/Secret: what clients from other addresses present; stored in the clear
    // or protected. Empty when unset, and then such clients are refused.
    QString clientSecret() const;

    // Engine/Running: whether the user left the engine running.
    bool engineRan() const;
    bool setEngineRan(bool running) const;

private:
    ProfileFile m_file;
};
