#include "DataFieldsScriptObject.h"

#include "RaisedError.h"

namespace {
class DataFieldScriptObject : public Dispatch {
public:
    explicit DataFieldScriptObject(std::shared_ptr<clsDataField> field) : m_field(std::move(field))
    {
        defineProperty(QStringLiteral("getValue"), [this] { return m_field->getValue(); });
    }
    QString typeName() const override { return QStringLiteral("clsDataField"); }

private:
    std::shared_ptr<clsDataField> m_field;
};
}

DataFieldsScriptObject::DataFieldsScriptObject(std::shared_ptr<clsDataFields> fields) : m_fields(std::move(fields))
{
    defineMethod(QStringLiteral("item"), {Param(QStringLiteral("key"))}, [this](VariantList& args) {
        const Variant& key = args[0];
        auto field = key.isString() ? m_fields->item(key.toString()) : m_fields->item(key.toLong());
        if (!field)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsDataFields.item"));
        // The object holds its field, so the field's place names no other while it is kept.
        std::shared_ptr<Dispatch>& object = m_fieldObjects[field.get()];
        if (!object)
            object = std::make_shared<DataFieldScriptObject>(std::move(field));
        return Variant(object);
    });
}
