#pragma once

#include <QString>

// The file-system object of the utility library: paths, existence checks, folders, copy
// and delete. Failures raise the platform's file errors.
class FileSystem {
public:
    static constexpr qint32 FileNotFound = 53;
    static constexpr qint32 FileAlreadyExists = 58;
    static constexpr qint32 PermissionDenied = 70;
    static constexpr qint32 PathNotFound = 76;

    QString BuildPath(const QString& folder, const QString& name) const;
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;
    // Creates the folder and any missing parents; raises 58 when a file stands there.
    void CreateFolder(const QString& path) const;
    // Copies atomically (temporary file beside the target, then rename): a failed copy
    // leaves the old target as it was. Raises 53, 58 (exists and no overwrite) or 70.
    void CopyFile(const QString& source, const QString& destination, bool overwrite = true) const;
    // Raises 53 when there is no such file.
    void DeleteFile(const QString& path) const;
};
