#pragma once

#include "Dispatch.h"
#include "clsDataFields.h"

#include <QHash>

#include <memory>

// The page's data fields as scripts read them: oDf.item("name").getValue. An absent
// field is error 91, as calling a member of Nothing is. A field's object reads the field as
// it stands, so each field has one, made at its first item.
class DataFieldsScriptObject : public Dispatch {
public:
    explicit DataFieldsScriptObject(std::shared_ptr<clsDataFields> fields);

    QString typeName() const override { return QStringLiteral("clsDataFields"); }

private:
    std::shared_ptr<clsDataFields> m_fields;
    QHash<const clsDataField*, std::shared_ptr<Dispatch>> m_fieldObjects;
};
