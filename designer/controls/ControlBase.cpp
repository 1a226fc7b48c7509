#include "ControlBase.h"

#include "IListenerControlPositioning.h"
#include "TrimSpaces.h"
#include "clsEventControlPositioning.h"
#include "clsEventProperty.h"
#include "clsMultiLanguageSupport.h"
#include "clsObjectList.h"
#include "clsPropertyBoolean.h"
#include "clsPropertyLong.h"
#include "clsPropertySingle.h"
#include "clsPropertyString.h"
#include "clsPropertyVariant.h"

#include <cmath>

namespace {

const std::array<QString, PropertyKeyCount>& keyNames()
{
    static const std::array<QString, PropertyKeyCount> names = {
        QStringLiteral("doublePrint"),
        QStringLiteral("fontColor"),
        QStringLiteral("fontName"),
        QStringLiteral("fontSize"),
        QStringLiteral("height"),
        QStringLiteral("lineBreak"),
        QStringLiteral("mayGrowHorizontally"),
        QStringLiteral("mayGrowVertically"),
        QStringLiteral("mayShift"),
        QStringLiteral("name"),
        QStringLiteral("posLeft"),
        QStringLiteral("posTop"),
        QStringLiteral("runtimeLock"),
        QStringLiteral("runtimeUse"),
        QStringLiteral("textJustification"),
        QStringLiteral("value"),
        QStringLiteral("visible"),
        QStringLiteral("width"),
    };
    return names;
}

int indexOf(PropertyKey key)
{
    return static_cast<int>(key);
}

} // namespace

float divideSingle(float dividend, float divisor)
{
    if (divisor == 0.0f)
        throw RaisedError::vb(dividend == 0.0f ? VbError::Overflow : VbError::DivisionByZero);
    const float quotient = dividend / divisor;
    if (!std::isfinite(quotient))
        throw RaisedError::vb(VbError::Overflow);
    return quotient;
}

QString ControlBase::keyName(PropertyKey key)
{
    return keyNames()[indexOf(key)];
}

std::optional<PropertyKey> ControlBase::keyOf(const QString& name)
{
    const auto& names = keyNames();
    for (int i = 0; i < PropertyKeyCount; ++i)
        if (names[i] == name)
            return static_cast<PropertyKey>(i);
    return std::nullopt;
}

ControlBase::ControlBase(QString className, std::span<const PropertyRow> table, bool editLock,
                         bool expressionLock)
    : m_className(std::move(className))
{
    for (const PropertyRow& row : table) {
        Slot slot = makeProperty(row.kind);
        if (!row.initial.isEmpty())
            slot.property->setValue(row.initial, true);
        if (row.editorKind != 0)
            slot.property->setPropertyEditorType(row.editorKind);
        slot.property->setId(keyName(row.key));
        if (row.captionId >= 0)
            slot.property->setIdToDisplay(languageText(row.captionId));
        m_slots[indexOf(row.key)] = std::move(slot);
    }
    setPropertiesLocks(editLock, expressionLock);
    // The property objects keep no listener; registering keeps the family's contract.
    for (PropertyKey key : {PropertyKey::posLeft, PropertyKey::posTop, PropertyKey::height, PropertyKey::width})
        if (auto p = property(key))
            p->addListenerProperty(this);
}

ControlBase::Slot ControlBase::makeProperty(ValueKind kind)
{
    auto make = [](auto object) { return Slot{object, object}; };
    switch (kind) {
    case ValueKind::Boolean: return make(std::make_shared<clsPropertyBoolean>());
    case ValueKind::String: return make(std::make_shared<clsPropertyString>());
    case ValueKind::Long: return make(std::make_shared<clsPropertyLong>());
    case ValueKind::Single: return make(std::make_shared<clsPropertySingle>());
    case ValueKind::Variant: break;
    }
    return make(std::make_shared<clsPropertyVariant>());
}

std::shared_ptr<IProperty> ControlBase::property(PropertyKey key) const
{
    return m_slots[indexOf(key)].property;
}

bool ControlBase::setId(const QString& vsValue)
{
    const QString trimmed = trimSpaces(vsValue);
    if (trimmed.isEmpty())
        return false;
    m_id = trimmed;
    return true;
}

std::shared_ptr<IProperty> ControlBase::getProperty(const QString& vsPropertyName)
{
    const auto key = keyOf(vsPropertyName);
    if (!key || *key == PropertyKey::runtimeLock)
        return nullptr;
    return property(*key);
}

void ControlBase::setPropertiesLocks(bool vbEdit, bool vbExpression)
{
    for (const Slot& slot : m_slots) {
        if (!slot.property)
            continue;
        slot.property->setIsLockedEdit(vbEdit);
        slot.property->setIsLockedExpression(vbExpression);
    }
}

void ControlBase::addListenerControlPositioning(IListenerControlPositioning* voListener)
{
    m_positioningListener = voListener;
}

void ControlBase::dispatchEvent(const std::shared_ptr<IEvent>& voEvent)
{
    if (!m_positioningListener)
        return;
    auto positioning = std::dynamic_pointer_cast<clsEventControlPositioning>(voEvent);
    if (!positioning)
        throw RaisedError::vb(VbError::TypeMismatch, errorSource("dispatchEvent"));
    m_positioningListener->positioningPropertyBeforeChange(positioning);
}

void ControlBase::valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent)
{
    if (!voEvent)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, errorSource("valueBeforeChange"));
    auto positioning = std::make_shared<clsEventControlPositioning>();
    positioning->init(selfAsObject(), std::dynamic_pointer_cast<IProperty>(voEvent->getSource()),
                      voEvent->getNewValue().toSingle());
    dispatchEvent(positioning);
    voEvent->setAcceptNewValue(positioning->getAcceptNewValue());
}

void ControlBase::editExpressionValue(const std::shared_ptr<clsEventProperty>&) {}

void ControlBase::addTo(clsObjectList& list, PropertyKey key) const
{
    list.add(m_slots[indexOf(key)].object);
}

void ControlBase::addSteps(clsObjectList& list, std::span<const ListStep> steps) const
{
    for (const ListStep& step : steps) {
        const auto& p = property(step.key);
        if (step.edit)
            p->setIsLockedEdit(*step.edit);
        if (step.expression)
            p->setIsLockedExpression(*step.expression);
        addTo(list, step.key);
    }
}

void ControlBase::addSynthesized(clsObjectList& list, const QString& id, qint16 captionId, const QString& value)
{
    auto entry = std::make_shared<clsPropertyString>();
    entry->setId(id);
    entry->setIdToDisplay(languageText(captionId));
    entry->setValue(Variant(value), true);
    entry->setIsLocked(true);
    list.add(entry);
}

bool ControlBase::loadProperty(const QString& name, const QString& propertyId, const Variant& value,
                               const QString& expressionId)
{
    const auto key = keyOf(name);
    if (!key || !property(*key))
        return false;
    Variant loaded = value;
    if (*key == PropertyKey::fontSize && !value.isEmpty() && !value.isNull()) {
        const double points = value.toDouble();
        if (points == 10.0)
            loaded = Variant(qint16(0));
        else if (points == 12.0)
            loaded = Variant(qint16(1));
        else if (points == 20.0)
            loaded = Variant(qint16(2));
    }
    IProperty& p = *property(*key);
    const bool expressionTaken = p.setExpressionId(expressionId);
    const bool idTaken = p.setId(propertyId);
    const bool valueTaken = p.setValue(loaded, true);
    return expressionTaken && idTaken && valueTaken;
}

bool ControlBase::copyProperty(IProperty& target, IProperty& source)
{
    const bool expressionTaken = target.setExpressionId(source.getExpressionId());
    const bool idTaken = target.setId(source.getId());
    const bool valueTaken = target.setValue(source.getValue(), true);
    const bool stateTaken = target.setValueState(source.getValueState());
    return expressionTaken && idTaken && valueTaken && stateTaken;
}

void ControlBase::copyPropertiesTo(ControlBase& copy, std::span<const PropertyKey> order) const
{
    for (PropertyKey key : order)
        copyProperty(*copy.property(key), *property(key));
}

std::shared_ptr<IObject> ControlBase::selfAsObject()
{
    return weak_from_this().lock();
}

QString ControlBase::errorSource(const char* member) const
{
    return QStringLiteral("Designer.") + m_className + QLatin1Char('.') + QLatin1String(member) +
           QStringLiteral("()");
}

QString ControlBase::languageText(qint16 id)
{
    return clsMultiLanguageSupport::text(id);
}
