#pragma once

#include "IEvent.h"
#include "IProperty.h"
#include "clsObjectList.h"

#include <QString>

#include <memory>

class IListenerControlPositioning;
class PropertyBase;

// Takes the properties of a control that a save writes, one call each.
class ISavedPropertyVisitor {
public:
    virtual ~ISavedPropertyVisitor() = default;
    virtual void property(IProperty& voProperty) = 0;
    // A property of one of the six property classes, which may be read without copies.
    virtual void property(PropertyBase& voProperty) = 0;
    // An entry the list makes afresh (as "containerId"): a text without expression. The id
    // is a literal's text, whose characters stay where they are; so do the value's, the
    // control's own, while the visit goes on.
    virtual void synthesized(const QString& vsId, const QString& vsValue) = 0;
};

// What every control of a template has: ids, the common property objects, the property
// list, loading a saved property and the positioning listener. Property getters answer
// the control's own objects, the same ones for the control's whole life.
class IGeneralControl {
public:
    // getControlFamilyType: a section answers IContainer, a leaf control INonContainer.
    static constexpr qint32 FamilySection = 0;
    static constexpr qint32 FamilyLeaf = 1;
    // vListType of getProperties.
    static constexpr qint32 ListOwnOnly = 2; // no synthesized entries
    static constexpr qint32 ListGrid = 3; // the property grid
    static constexpr qint32 ListSave = 4; // saving a template

    virtual ~IGeneralControl() = default;

    virtual qint32 getControlFamilyType() = 0;
    virtual QString getControlFullTypeAsString() = 0;
    virtual QString getContainerId() = 0;
    // Trimmed; an empty id is refused unless the control is a section and vbIsRoot is set.
    virtual bool setContainerId(const QString& vsValue, bool vbIsRoot = false) = 0;
    virtual std::shared_ptr<IProperty> getFontColor() = 0;
    virtual std::shared_ptr<IProperty> getFontName() = 0;
    virtual std::shared_ptr<IProperty> getFontSize() = 0;
    virtual std::shared_ptr<IProperty> getHeight() = 0;
    virtual QString getId() = 0;
    // Trimmed; an empty id is refused (false, old id kept).
    virtual bool setId(const QString& vsValue) = 0;
    virtual std::shared_ptr<IProperty> getMayGrowHorizontally() = 0;
    virtual std::shared_ptr<IProperty> getMayGrowVertically() = 0;
    virtual std::shared_ptr<IProperty> getName() = 0;
    virtual std::shared_ptr<IProperty> getPosLeft() = 0;
    virtual std::shared_ptr<IProperty> getPosTop() = 0;
    // The values of posTop and posLeft as singles, read and raising in that order as their
    // getValue does: ordering a section's children reads them of every child.
    struct Place {
        float top;
        float left;
    };
    virtual Place place() { return {getPosTop()->getValue().toSingle(), getPosLeft()->getValue().toSingle()}; }
    // The property whose id equals the name exactly; nullptr for any other name. Never raises.
    virtual std::shared_ptr<IProperty> getProperty(const QString& vsPropertyName) = 0;
    // Loads one saved property; false for an unknown name, a refused part or any error.
    // Never raises.
    virtual bool setProperty(const QString& vsPropertyName, const QString& vsPropertyId, const Variant& vvntValue,
                             const QString& vsExpressionId, bool vbIsRoot = false) = 0;
    // A new list of IProperty objects (held as IObject) at every call.
    virtual std::shared_ptr<clsObjectList> getProperties(qint32 vListType = ListGrid) = 0;
    // The entries of getProperties(ListSave) from the last to the first, as a save writes
    // them, with the same lock changes; a save takes every control, so no list is built.
    virtual void visitSavedProperties(ISavedPropertyVisitor& voVisitor) = 0;
    // Starts fetching from memory what visitSavedProperties reads, so that a walk over many
    // controls asks for the next one's while it writes this one. Changes nothing.
    virtual void prefetchSaved() const {}
    virtual void setPropertiesLocks(bool vbEdit, bool vbExpression) = 0;
    virtual std::shared_ptr<IProperty> getRuntimeLock() = 0;
    virtual std::shared_ptr<IProperty> getRuntimeUse() = 0;
    virtual std::shared_ptr<IProperty> getVisible() = 0;
    virtual std::shared_ptr<IProperty> getWidth() = 0;
    // Keeps one listener, not owned, replacing any earlier one; nullptr clears it.
    virtual void addListenerControlPositioning(IListenerControlPositioning* voListener) = 0;
    // Hands a positioning event to the listener, if one is kept.
    virtual void dispatchEvent(const std::shared_ptr<IEvent>& voEvent) = 0;
};
