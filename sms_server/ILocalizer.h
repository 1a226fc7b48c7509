#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

// A string table of resource ids; every text the program's windows show comes from it.
class ILocalizer {
public:
    virtual ~ILocalizer() = default;

    virtual QString LanguageID() const = 0;
    // The text of id with %1, %2, ... replaced by the values and the escapes {\CrLf},
    // {\Cr}, {\Tab} applied. An empty table gives the id followed by "\????????????".
    virtual QString GS(qint32 resId, const QList<Variant>& values = {}) const = 0;
    // As GS, without the empty-table form.
    virtual QString GS2(qint32 resId, const QStringList& values = {}) const = 0;
    // Loads a language file in place of the table; true when it loaded.
    virtual bool Init(const QString& filePath, const QString& languageCode) = 0;
    virtual void setResString(qint32 resId, const QString& text) = 0;
    virtual QString ResString(qint32 resId) const = 0;
    // Loads a language file on top of the table.
    virtual bool Append(const QString& filePath) = 0;
};
