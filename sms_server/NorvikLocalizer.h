#pragma once

#include "ILocalizer.h"

#include <vector>

// The string table loaded from an XML language file. The file's root element comes
// first; its second child is the table, whose every child is an element with the
// attributes resId (a whole number) and ResString (the text). A resource id is a group
// (id / 10000) and an index in it (id % 10000).
class NorvikLocalizer : public ILocalizer {
public:
    NorvikLocalizer();

    QString LanguageID() const override { return m_languageId; }
    QString GS(qint32 resId, const QList<Variant>& values = {}) const override;
    QString GS2(qint32 resId, const QStringList& values = {}) const override;
    bool Init(const QString& filePath, const QString& languageCode) override;
    void setResString(qint32 resId, const QString& text) override;
    QString ResString(qint32 resId) const override;
    bool Append(const QString& filePath) override;

private:
    bool load(const QString& filePath);
    QString applied(qint32 resId, const QStringList& values) const;

    QString m_languageId;
    std::vector<std::vector<QString>> m_groups;
};
