#pragma once

#include <QString>

// The suite's folders hold customers' numbers, texts and secrets, so they are made for
// their owner alone (0700), as are any missing parents. A folder that already exists is
// tightened only from the suite's own "Verno" folder downwards: the user's folders above
// it (~/.config, say) keep the mode the user gave them.
namespace PrivateFolder {

// Creates the folder; true when it exists afterwards.
bool make(const QString& path);
// Creates the folder that holds the file.
bool makeFor(const QString& filePath);

} // namespace PrivateFolder
