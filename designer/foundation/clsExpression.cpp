#include "clsExpression.h"

#include "RaisedError.h"
#include "TrimSpaces.h"

namespace {
// Every expression of a template holds both lists: made in one block, each handed out
// sharing it.
struct Lists {
    clsStringList controlsProperties;
    clsStringList dataFieldsUsed;
};
}

clsExpression::clsExpression()
{
    const auto lists = std::make_shared<Lists>();
    m_controlsProperties = std::shared_ptr<clsStringList>(lists, &lists->controlsProperties);
    m_dataFieldsUsed = std::shared_ptr<clsStringList>(lists, &lists->dataFieldsUsed);
}

bool clsExpression::init(const QString& vsId, const QString& vsValue)
{
    const bool id = setId(vsId);
    const bool value = setValue(vsValue);
    return id && value;
}

bool clsExpression::setId(const QString& vsId)
{
    const QString id = trimSpaces(vsId);
    if (id.isEmpty())
        return false;
    m_id = id;
    return true;
}

bool clsExpression::setName(const QString& vsName)
{
    const QString name = trimSpaces(vsName);
    if (name.isEmpty())
        return false;
    m_name = name;
    return true;
}

bool clsExpression::setValue(const QString& vsValue)
{
    const QString value = trimSpaces(vsValue);
    if (value.isEmpty())
        return false;
    m_value = value;
    return true;
}

Variant clsExpression::getResult() const
{
    if (m_state == 2)
        throw RaisedError(NoResult, QStringLiteral("Designer.clsExpression"));
    return m_result;
}

bool clsExpression::setResult(const Variant& vvntValue)
{
    m_result = vvntValue;
    m_state = 0;
    return true;
}

bool clsExpression::setState(qint32 vValue)
{
    m_state = vValue;
    return true;
}

void clsExpression::updateDataFieldsUsed(const std::shared_ptr<clsStringList>& voList)
{
    if (voList == m_dataFieldsUsed) {
        // Read the names before emptying this record's own list.
        QStringList names;
        names.reserve(voList->getCount());
        for (qint32 i = voList->getCount() - 1; i >= 0; --i)
            names << voList->item(i);
        m_dataFieldsUsed->clear();
        for (const QString& name : names)
            m_dataFieldsUsed->add(name);
        return;
    }
    m_dataFieldsUsed->clear();
    if (voList)
        for (qint32 i = voList->getCount() - 1; i >= 0; --i)
            m_dataFieldsUsed->add(voList->item(i));
}
