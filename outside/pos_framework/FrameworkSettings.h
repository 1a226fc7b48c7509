#pragma once

#include <QString>
#include <QVariant>

// The framework's installation settings: an INI file "PosFramework.ini" in the company's
// configuration folder ($XDG_CONFIG_HOME/Verno). Read on every call, so a changed file
// counts at once.
namespace FrameworkSettings {

QString filePath();
QVariant value(const QString& key, const QVariant& fallback = {});
void setValue(const QString& key, const QVariant& value);

// The company's data folder, "/" at the end.
QString dataFolder();
// The local store of the movements recorded while offline.
QString offlineStorePath();
// Pause between two movements of a transfer, in milliseconds.
int transferPauseMs();

} // namespace FrameworkSettings
