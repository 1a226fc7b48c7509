#include "clsExpressions.h"

#include "ErrorHandling.h"
#include "LogCategories.h"
#include "SlabArena.h"
#include "TrimSpaces.h"

std::shared_ptr<clsExpression> clsExpressions::add(const QString& vsId, const QString& vsValue)
{
    // A read's expressions are carved from its arena.
    auto expression = makeSharedInArena<clsExpression>();
    if (!expression->init(vsId, vsValue))
        return nullptr;
    // Keyed under the record's own id, so a lookup by that id finds it.
    const QString id = expression->getId();
    try {
        if (m_expressions.add(id, expression))
            return expression;
        // The id is taken: the old entry goes and the new one stands last.
        m_expressions.remove(id);
        if (!m_expressions.add(id, expression))
            return nullptr;
        return expression;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsExpressions.add");
        return nullptr;
    }
}

std::shared_ptr<clsExpression> clsExpressions::item(qint32 vlPosition) const
{
    const auto* found = m_expressions.at(vlPosition);
    return found ? *found : nullptr;
}

std::shared_ptr<clsExpression> clsExpressions::item(const QString& vsId) const
{
    return m_expressions.value(trimSpaces(vsId));
}

bool clsExpressions::remove(qint32 vlPosition)
{
    return m_expressions.at(vlPosition) && m_expressions.remove(m_expressions.keyAt(vlPosition));
}

bool clsExpressions::remove(const QString& vsId)
{
    return m_expressions.remove(trimSpaces(vsId));
}

bool clsExpressions::setStateForAll(qint32 vValue)
{
    const QString source = QStringLiteral("Designer.clsExpressions.setStateForAll");
    if (vValue < 0 || vValue > 2)
        throw RaisedError(StateOutOfRange, source);
    bool all = true;
    for (qint32 p = getCount(); p >= 1; --p)
        all = item(p)->setState(vValue) && all;
    if (!all)
        throw RaisedError(StateRefused, source);
    return true;
}
