#pragma once

#include "Dispatch.h"
#include "clsDataFields.h"

#include <memory>

// The page's data fields as scripts read them: oDf.item("name").getValue. An absent
// field is error 91, as calling a member of Nothing is.
class DataFieldsScriptObject : public Dispatch {
public:
    explicit DataFieldsScriptObject(std::shared_ptr<clsDataFields> fields);

    QString typeName() const override { return QStringLiteral("clsDataFields"); }

private:
    std::shared_ptr<clsDataFields> m_fields;
};
