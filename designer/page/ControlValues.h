#pragma once

#include "IContainer.h"
#include "IGeneralControl.h"
#include "INonContainer.h"
#include "InterfaceCast.h"
#include "IProperty.h"
#include "RaisedError.h"

#include <memory>

class clsTree;

// Short reads and writes of control property values and the casts between the control
// interfaces, shared by the page and its positioning service.
namespace ControlValues {

inline float single(const std::shared_ptr<IProperty>& property) { return property->getValue().toSingle(); }
inline bool boolean(const std::shared_ptr<IProperty>& property) { return property->getValue().toBool(); }
// Value state may change, as every layout write allows.
inline bool put(const std::shared_ptr<IProperty>& property, const Variant& value) { return property->setValue(value, true); }

inline float top(const std::shared_ptr<IGeneralControl>& c) { return single(c->getPosTop()); }
inline float left(const std::shared_ptr<IGeneralControl>& c) { return single(c->getPosLeft()); }
inline float height(const std::shared_ptr<IGeneralControl>& c) { return single(c->getHeight()); }
inline float width(const std::shared_ptr<IGeneralControl>& c) { return single(c->getWidth()); }
inline QString name(const std::shared_ptr<IGeneralControl>& c) { return c->getName()->getValue().toString(); }
// Half-open spans: touching edges do not meet.
inline bool spansMeet(float a, float aLength, float b, float bLength)
{
    return (a <= b && b < a + aLength) || (b <= a && a < b + bLength);
}
// Whether two controls' rectangles meet.
inline bool controlsMeet(const std::shared_ptr<IGeneralControl>& a, const std::shared_ptr<IGeneralControl>& b)
{
    return spansMeet(top(a), height(a), top(b), height(b)) && spansMeet(left(a), width(a), left(b), width(b));
}
inline bool isSection(const std::shared_ptr<IGeneralControl>& c) { return c->getControlFamilyType() == IGeneralControl::FamilySection; }

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<IObject>& object)
{
    return interfaceCast<T>(object);
}

inline std::shared_ptr<IGeneralControl> control(const std::shared_ptr<IObject>& object) { return as<IGeneralControl>(object); }
inline std::shared_ptr<IContainer> section(const std::shared_ptr<IGeneralControl>& c) { return interfaceCast<IContainer>(c); }
inline std::shared_ptr<INonContainer> leaf(const std::shared_ptr<IGeneralControl>& c) { return interfaceCast<INonContainer>(c); }
inline std::shared_ptr<IObject> object(const std::shared_ptr<IGeneralControl>& c) { return interfaceCast<IObject>(c); }

// The control under a key in the tree; nullptr when there is none.
std::shared_ptr<IGeneralControl> inTree(const clsTree& tree, const QString& key);

// Raises 91 for a missing object, where the call would otherwise fail on nothing.
template <class T>
const std::shared_ptr<T>& required(const std::shared_ptr<T>& object, const QString& source)
{
    if (!object)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    return object;
}

} // namespace ControlValues
