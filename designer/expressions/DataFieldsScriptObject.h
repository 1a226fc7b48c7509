#pragma once

#include "Dispatch.h"
#include "clsDataFields.h"

#include <QHash>

#include <memory>

// The page's data fields as scripts read them: oDf.item("name").getValue. An absent
// field is error 91, as calling a member of Nothing is. Each field has one script object,
// made at its first look-up and kept while the field stays in the collection, so the
// expressions of a loop allocate nothing per look-up.
class DataFieldsScriptObject : public Dispatch {
public:
    explicit DataFieldsScriptObject(std::shared_ptr<clsDataFields> fields);

    QString typeName() const override { return QStringLiteral("clsDataFields"); }

    const std::shared_ptr<clsDataFields>& fields() const { return m_fields; }

private:
    std::shared_ptr<Dispatch> fieldObject(std::shared_ptr<clsDataField> field);
    // Forgets the objects of fields that left the collection since the last look-up.
    void dropLeftFields();

    std::shared_ptr<clsDataFields> m_fields;
    // Keyed by the field itself: a field replaced under its name is a new key, never the
    // old object. Each object holds its field, so no key's address is reused while kept.
    QHash<const clsDataField*, std::shared_ptr<Dispatch>> m_fieldObjects;
    quint64 m_seenChange = 0;
};
