#pragma once

#include "ProfileFile.h"

#include <QString>

// The program's per-user settings: an INI file in the user's configuration folder,
// one section per group, every value stored as text. The SIM PIN is stored protected.
class ServerSettings {
public:
    static QString defaultPath();

    explicit ServerSettings(QString path = defaultPath());

    QString text(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is no whole number reads as the default.
    int number(const QString& section, const QString& key, int defaultValue) const;
    bool setText(const QString& section, const QString& key, const QString& value) const;

    // The PIN in the clear; a value stored in the clear by an earlier version reads as it is.
    QString pin() const;
    bool setPin(const QString& pin) const;

    // The guard code handed to the library with every message made here.
    QString guardCode() const;

private:
    ProfileFile m_file;
};
