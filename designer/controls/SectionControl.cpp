#include "SectionControl.h"

#include "ErrorHandling.h"
#include "TrimSpaces.h"
#include "clsObjectList.h"

namespace {

using Row = ControlBase::PropertyRow;
using Kind = ControlBase::ValueKind;
using Key = PropertyKey;

const Row sectionTable[] = {
    {Key::doublePrint, Kind::Boolean, Variant(false), 0, 6},
    {Key::fontColor, Kind::Long, Variant(qint32(0)), 2, 7},
    {Key::fontName, Kind::Long, Variant(qint32(1)), 3, 8},
    {Key::fontSize, Kind::Long, Variant(qint32(0)), 4, 9},
    {Key::height, Kind::Single, {}, 0, 11},
    {Key::name, Kind::String, {}, 0, 18},
    {Key::mayGrowHorizontally, Kind::Boolean, {}, 0, 15},
    {Key::mayGrowVertically, Kind::Boolean, {}, 0, 16},
    {Key::mayShift, Kind::Boolean, Variant(true), 0, 17},
    {Key::posLeft, Kind::Single, {}, 0, 13},
    {Key::posTop, Kind::Single, {}, 0, 22},
    {Key::runtimeLock, Kind::Boolean, Variant(false), 0, -1},
    {Key::runtimeUse, Kind::Boolean, Variant(true), 0, 73},
    {Key::visible, Kind::Boolean, {}, 0, 24},
    {Key::width, Kind::Single, {}, 0, 25},
};

constexpr Key listed[] = {
    Key::doublePrint, Key::fontColor, Key::fontName, Key::fontSize, Key::height,  Key::mayGrowHorizontally,
    Key::mayGrowVertically,           Key::name,     Key::posLeft,  Key::posTop,  Key::visible,
    Key::width,
};

constexpr Key copyOrder[] = {
    Key::doublePrint,       Key::mayShift, Key::fontColor, Key::fontName,    Key::fontSize,   Key::height,
    Key::name,              Key::mayGrowHorizontally,      Key::mayGrowVertically,            Key::posLeft,
    Key::posTop,            Key::runtimeLock,              Key::runtimeUse,  Key::visible,    Key::width,
};

} // namespace

SectionControl::SectionControl(QString className)
    : ControlBase(std::move(className), sectionTable, true, true)
{
}

bool SectionControl::setContainerId(const QString& vsValue, bool vbIsRoot)
{
    const QString trimmed = trimSpaces(vsValue);
    if (trimmed.isEmpty() && !vbIsRoot)
        return false;
    m_containerId = trimmed;
    return true;
}

bool SectionControl::setReplacesContainerId(const QString& vsValue)
{
    m_replacesContainerId = vsValue;
    return true;
}

bool SectionControl::setReplacingContainerId(const QString& vsValue)
{
    m_replacingContainerId = vsValue;
    return true;
}

bool SectionControl::setProperty(const QString& vsPropertyName, const QString& vsPropertyId,
                                 const Variant& vvntValue, const QString& vsExpressionId, bool vbIsRoot)
{
    return ErrorHandling::orNeutral(false, [&] {
        // Nearly every saved property is one of the table's; the three ids are none.
        if (const auto key = keyOf(vsPropertyName))
            return *key != Key::runtimeLock &&
                   loadProperty(*key, vsPropertyName, vsPropertyId, vvntValue, vsExpressionId);
        if (vsPropertyName == QLatin1String("replacesContainerId"))
            return setReplacesContainerId(vvntValue.toString());
        if (vsPropertyName == QLatin1String("replacingContainerId"))
            return setReplacingContainerId(vvntValue.toString());
        if (vsPropertyName == QLatin1String("containerId"))
            return setContainerId(vvntValue.toString(), vbIsRoot);
        return false;
    });
}

bool SectionControl::loadSaved(std::optional<PropertyKey> key, const QString& name, const Variant& value,
                               const QString& expressionId, bool vbIsRoot, PropertyBase::Converted& converted)
{
    if (!key)
        return setProperty(name, name, value, expressionId, vbIsRoot);
    return *key != Key::runtimeLock && ErrorHandling::orNeutral(false, [&] {
        return loadProperty(*key, name, name, value, expressionId, &converted);
    });
}

std::shared_ptr<clsObjectList> SectionControl::getProperties(qint32 vListType)
{
    try {
        auto list = std::make_shared<clsObjectList>();
        if (vListType != ListOwnOnly) {
            addSynthesized(*list, QStringLiteral("replacesContainerId"), 21, m_replacesContainerId);
            addSynthesized(*list, QStringLiteral("replacingContainerId"), 20, m_replacingContainerId);
            addTo(*list, Key::mayShift);
            addSynthesized(*list, QStringLiteral("containerId"), 19, m_containerId);
            if (vListType != ListSave) {
                addSynthesized(*list, QStringLiteral("Id"), 12, m_id);
                addSynthesized(*list, QStringLiteral("type"), 5, getControlFullTypeAsString());
            }
        }
        for (Key key : listed)
            addTo(*list, key);
        adjustListLocks();
        if (!m_replacesContainerId.isEmpty()) {
            addTo(*list, Key::runtimeUse);
            getRuntimeUse()->setIsLockedExpression(false);
        }
        if (vListType != ListGrid && vListType != ListSave)
            addTo(*list, Key::runtimeLock);
        return list;
    } catch (...) {
        throw listError(RaisedError::current());
    }
}

std::shared_ptr<IObject> SectionControl::generateCopy(qint32)
{
    std::shared_ptr<SectionControl> copy = makeEmpty();
    copy->setType(getType());
    copy->setReplacesContainerId(m_replacesContainerId);
    copy->setReplacingContainerId(m_replacingContainerId);
    copy->setContainerId(m_containerId, false);
    copy->setId(m_id);
    copyPropertiesTo(*copy, copyOrder);
    return copy;
}
