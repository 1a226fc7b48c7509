#pragma once

#include "Dispatch.h"
#include "clsMultiLanguageSupport.h"

// The language-string table that a host creates for itself: an object of its own, which
// the designer never reads (its process-wide language object is the design job's). A
// multi-use class: one process serves the objects of every client of the user. The key/value
// list comes as an array of (key, value) pairs, or Nothing, as the design job's does.
class clsMultiLanguageSupportExternal : public Dispatch {
public:
    static constexpr const char* progId = "Lumbard10.clsMultiLanguageSupport";
    static constexpr const char* classId = "{7EC3DD67-72F5-4A63-B709-A16FE7907038}";

    clsMultiLanguageSupportExternal();
    clsMultiLanguageSupportExternal(const clsMultiLanguageSupportExternal&) = delete;
    clsMultiLanguageSupportExternal& operator=(const clsMultiLanguageSupportExternal&) = delete;

    QString typeName() const override { return QStringLiteral("clsMultiLanguageSupport"); }

private:
    clsMultiLanguageSupport m_language;
};
