#pragma once

#include <QString>

// The tool's own settings: an INI file "Dunmere.ini" in the company's configuration
// folder ($XDG_CONFIG_HOME/Verno), readable by its owner only (mode 0600).
namespace ToolSettings {

QString filePath();
// The key of the string encrypter, exactly as stored; empty when unset.
QString encrypterKey();
void setEncrypterKey(const QString& key);

} // namespace ToolSettings
