#include "clsDataFields.h"

#include "ErrorHandling.h"
#include "LogCategories.h"
#include "RaisedError.h"

bool clsDataFields::add(const QString& vsName, qint32 vType, const Variant& vvntValue, qint16 viSize)
{
    auto field = std::make_shared<clsDataField>();
    if (!field->init(vsName, vType, vvntValue, viSize))
        return false;
    try {
        ++m_changeCount;
        m_fields.remove(vsName);
        return m_fields.add(vsName, std::move(field));
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDataFields.add");
        return false;
    }
}

std::shared_ptr<clsDataField> clsDataFields::item(qint32 vlPosition) const
{
    const auto* found = m_fields.at(vlPosition);
    return found ? *found : nullptr;
}

std::shared_ptr<clsDataField> clsDataFields::item(const QString& vsName) const
{
    return m_fields.value(vsName);
}

bool clsDataFields::remove(qint32 vlPosition)
{
    return m_fields.at(vlPosition) && remove(m_fields.keyAt(vlPosition));
}

bool clsDataFields::remove(const QString& vsName)
{
    ++m_changeCount;
    return m_fields.remove(vsName);
}

bool clsDataFields::setStateForAll(qint32 vValue)
{
    const QString source = QStringLiteral("Designer.clsDataFields.setStateForAll");
    if (vValue < 0 || vValue > 2)
        throw RaisedError(StateOutOfRange, source);
    for (qint32 p = getCount(); p >= 1; --p)
        if (!item(p)->setValueState(vValue))
            throw RaisedError(interfaceError(5002), source);
    return true;
}

std::shared_ptr<IObject> clsDataFields::generateCopy(qint32)
{
    auto copy = std::make_shared<clsDataFields>();
    for (qint32 p = 1; p <= getCount(); ++p) {
        const auto field = item(p);
        if (!copy->add(field->getSuppliedName(), field->getType(), field->getValue(), field->getSize()))
            throw RaisedError(CopyFailed, QStringLiteral("Designer.clsDataFields.generateCopy"));
        copy->item(field->getSuppliedName())->setValueState(field->getValueState());
    }
    return copy;
}
