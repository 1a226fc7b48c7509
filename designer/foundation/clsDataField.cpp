#include "clsDataField.h"

#include "ErrorHandling.h"
#include "LogCategories.h"
#include "OleDate.h"
#include "TrimSpaces.h"
#include "enumDataFieldType.h"

#include <QDate>
#include <QTime>

clsDataField::clsDataField()
{
    setType(dftText);
}

bool clsDataField::init(const QString& vsName, qint32 vType, const Variant& vvntValue, qint16 viSize)
{
    const bool named = setSuppliedName(vsName);
    const bool typed = setType(vType);
    setSize(viSize);
    setValue(vvntValue);
    setId(vsName);
    return named && typed;
}

bool clsDataField::setSize(qint16 viValue)
{
    if (viValue < 0)
        return false;
    m_size = viValue;
    return true;
}

bool clsDataField::setValueState(qint32 vValue)
{
    m_valueState = vValue;
    return true;
}

QString clsDataField::getTypeAsString() const
{
    switch (m_type) {
    case dftNumeric: return QStringLiteral("Numeric");
    case dftDate: return QStringLiteral("Date");
    case dftText: return QStringLiteral("Text");
    case dftBoolean: return QStringLiteral("Boolean");
    default: return {};
    }
}

bool clsDataField::setType(qint32 vValue)
{
    m_valueState = 2;
    switch (vValue) {
    case dftNumeric: m_value = Variant(0.0); break;
    case dftDate: m_value = Variant::fromDate(OleDate::fromDateTime(QDate::currentDate(), QTime(0, 0))); break;
    case dftText: m_value = Variant(QString()); break;
    case dftBoolean: m_value = Variant(false); break;
    default: return false;
    }
    m_type = vValue;
    return true;
}

bool clsDataField::setValue(const Variant& vvntValue)
{
    if (vvntValue.isEmpty() || vvntValue.isNull()) {
        m_valueState = 2;
        return false;
    }
    try {
        switch (m_type) {
        case dftNumeric: vvntValue.toDouble(); break;
        case dftDate: vvntValue.toDate(); break;
        case dftBoolean: vvntValue.toBool(); break;
        default: vvntValue.toString(); break;
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDataField.setValue");
        m_valueState = 2;
        return false;
    }
    m_value = vvntValue;
    m_valueState = 0;
    return true;
}

bool clsDataField::setId(const QString& vsName)
{
    const QString id = trimSpaces(vsName);
    if (id.isEmpty())
        return false;
    m_id = id;
    return true;
}

bool clsDataField::setSuppliedName(const QString& vsName)
{
    const QString name = trimSpaces(vsName);
    if (name.isEmpty())
        return false;
    m_suppliedName = name;
    return true;
}
