#pragma once

#include "ClassRegistry.h"

#include <QString>

#include <optional>

// The registration of one creatable class, as a client looks it up by ProgID: a small
// JSON file per class under AutomationPaths::recordFolder().
struct ClassRecord {
    QString progId;
    QString classId;
    QString executable; // absolute path of the server program
    Instancing instancing = Instancing::NotCreatable;

    // Written atomically; false when the folder or the file cannot be written.
    bool write() const;
    // Nothing when no class of that ProgID is registered or its record is unreadable.
    static std::optional<ClassRecord> find(const QString& progId);
    // The record's file; empty for a ProgID that cannot name one (only letters, digits,
    // "_", "-" and inner dots).
    static QString fileFor(const QString& progId);
};
