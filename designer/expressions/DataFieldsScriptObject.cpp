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

DataFieldsScriptObject::DataFieldsScriptObject(std::shared_ptr<clsDataFields> fields)
    : m_fields(std::move(fields)), m_seenChange(m_fields->changeCount())
{
    defineMethod(QStringLiteral("item"), {Param(QStringLiteral("key"))}, [this](VariantList& args) {
        const Variant& key = args[0];
        auto field = key.isString() ? m_fields->item(key.toString()) : m_fields->item(key.toLong());
        if (!field)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsDataFields.item"));
        return Variant(fieldObject(std::move(field)));
    });
}

std::shared_ptr<Dispatch> DataFieldsScriptObject::fieldObject(std::shared_ptr<clsDataField> field)
{
    dropLeftFields();
    std::shared_ptr<Dispatch>& object = m_fieldObjects[field.get()];
    if (!object)
        object = std::make_shared<DataFieldScriptObject>(std::move(field));
    return object;
}

void DataFieldsScriptObject::dropLeftFields()
{
    if (m_seenChange == m_fields->changeCount())
        return;
    m_seenChange = m_fields->changeCount();
    QHash<const clsDataField*, std::shared_ptr<Dispatch>> kept;
    for (qint32 p = 1; p <= m_fields->getCount() && kept.size() < m_fieldObjects.size(); ++p) {
        const auto found = m_fieldObjects.constFind(m_fields->item(p).get());
        if (found != m_fieldObjects.cend())
            kept.insert(found.key(), found.value());
    }
    m_fieldObjects.swap(kept);
}
