#pragma once

#include "FileSystem.h"

#include <QString>

// The utility library's global object: the per-company data folder, the log folder and
// the file-system object. Folders follow XDG: data under $XDG_DATA_HOME, logs under
// $XDG_STATE_HOME (default ~/.local/state), both in the company's folder "Verno".
class UtilityGlobal {
public:
    static UtilityGlobal& instance();

    const FileSystem& getFileSystem() const { return m_fileSystem; }
    // The log folder, "/" at the end; not created (the programs make it at their start).
    QString getLogFolder() const;
    // The data folder of a company ("Verno"), "/" at the end; not created.
    QString getCompanyDataFolder(const QString& company) const;
    // Creates the folder when missing; vbResult tells whether it exists now.
    void ensureFolder(const QString& path, bool& vbResult) const;

private:
    FileSystem m_fileSystem;
};
