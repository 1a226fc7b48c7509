#pragma once

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerProperty.h"
#include "IProperty.h"
#include "NoBehaviourObject.h"
#include "PropertyBase.h"
#include "PropertyCell.h"
#include "RaisedError.h"
#include "TrimSpaces.h"
#include "Variant.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <span>

class clsEventProperty;

// The property ids of the six controls; the same id means the same thing in every class.
enum class PropertyKey {
    doublePrint,
    fontColor,
    fontName,
    fontSize,
    height,
    lineBreak,
    mayGrowHorizontally,
    mayGrowVertically,
    mayShift,
    name,
    posLeft,
    posTop,
    runtimeLock,
    runtimeUse,
    textJustification,
    value,
    visible,
    width,
};
inline constexpr int PropertyKeyCount = 18;

// What every control shares: its ids, a fixed table of property objects known by id, the
// positioning listener and its check, loading one saved property, building property lists
// and copying properties. Subclasses give their table, their list order and what differs.
// Controls hand themselves to event objects, so they are meant to live in a shared_ptr.
class ControlBase : public IGeneralControl,
                    public IListenerProperty,
                    public NoBehaviourObject,
                    public std::enable_shared_from_this<ControlBase> {
public:
    enum class ValueKind { Boolean, String, Long, Single, Variant };

    // One row of a property table. An Empty initial value leaves the property without one;
    // editor kind 0 keeps the class's own; caption id -1 leaves the caption empty.
    struct PropertyRow {
        PropertyKey key;
        ValueKind kind;
        Variant initial;
        qint32 editorKind;
        qint16 captionId;
    };

    // One entry of a property list with the lock changes made on the way; an absent lock is
    // left as it is.
    struct ListStep {
        PropertyKey key;
        std::optional<bool> edit;
        std::optional<bool> expression;
    };

    static QString keyName(PropertyKey key);

    // IGeneralControl
    QString getContainerId() override { return m_containerId; }
    QString getId() override { return m_id; }
    bool setId(const QString& vsValue) override;
    std::shared_ptr<IProperty> getFontColor() override { return property(PropertyKey::fontColor); }
    std::shared_ptr<IProperty> getFontName() override { return property(PropertyKey::fontName); }
    std::shared_ptr<IProperty> getFontSize() override { return property(PropertyKey::fontSize); }
    std::shared_ptr<IProperty> getHeight() override { return property(PropertyKey::height); }
    std::shared_ptr<IProperty> getMayGrowHorizontally() override { return property(PropertyKey::mayGrowHorizontally); }
    std::shared_ptr<IProperty> getMayGrowVertically() override { return property(PropertyKey::mayGrowVertically); }
    std::shared_ptr<IProperty> getName() override { return property(PropertyKey::name); }
    std::shared_ptr<IProperty> getPosLeft() override { return property(PropertyKey::posLeft); }
    std::shared_ptr<IProperty> getPosTop() override { return property(PropertyKey::posTop); }
    // Read in place, without a handle to either property.
    Place place() override;
    std::shared_ptr<IProperty> getRuntimeLock() override { return property(PropertyKey::runtimeLock); }
    std::shared_ptr<IProperty> getRuntimeUse() override { return property(PropertyKey::runtimeUse); }
    std::shared_ptr<IProperty> getVisible() override { return property(PropertyKey::visible); }
    std::shared_ptr<IProperty> getWidth() override { return property(PropertyKey::width); }
    // runtimeLock is never handed out by name.
    std::shared_ptr<IProperty> getProperty(const QString& vsPropertyName) override;
    // Walks getProperties(ListSave); a class whose list is long-lived walks it directly.
    void visitSavedProperties(ISavedPropertyVisitor& voVisitor) override;
    void prefetchSaved() const override;
    void setPropertiesLocks(bool vbEdit, bool vbExpression) override;
    void addListenerControlPositioning(IListenerControlPositioning* voListener) override;
    void dispatchEvent(const std::shared_ptr<IEvent>& voEvent) override;

    // IListenerProperty: the positioning listener decides whether a positioning property
    // may take the proposed value. A value that is no number raises to the caller.
    void valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent) override;
    void editExpressionValue(const std::shared_ptr<clsEventProperty>& voEvent) override;

    // IObject: every control makes its own copy.
    std::shared_ptr<IObject> generateCopy(qint32 vlCopyWhat) override = 0;

    // The key a saved property's name is, compared exactly; none for any other name.
    static std::optional<PropertyKey> keyOf(const QString& name);
    // The held property of that id, for a reader that fills many controls; nullptr when the
    // class holds none.
    PropertyBase* heldProperty(PropertyKey key) const
    {
        const quint8 slot = m_slots[size_t(key)];
        return slot == NoSlot ? nullptr : static_cast<const PropertyCell*>(m_propertyBlock.get())[slot].made();
    }
    // setProperty(name, name, value, expressionId, vbIsRoot), given keyOf(name) and the value
    // as a load converted it last (see PropertyBase::load): a reader's properties repeat a
    // few names and values.
    virtual bool loadSaved(std::optional<PropertyKey> key, const QString& name, const Variant& value,
                           const QString& expressionId, bool vbIsRoot, PropertyBase::Converted& converted) = 0;
    // Whether every class's loadSaved loads a property of the key, named by the key's own
    // text, as loadProperty does: all keys but fontSize, whose older point sizes become codes,
    // and runtimeLock, which a section refuses; an expression id with outer space is trimmed
    // first by some classes.
    static bool loadsDirectly(PropertyKey key, const QString& expressionId)
    {
        return key != PropertyKey::fontSize && key != PropertyKey::runtimeLock && !hasOuterSpace(expressionId);
    }
    // loadSaved of such a property without asking the class: a reader loads thousands.
    bool loadDirectly(PropertyKey key, const QString& name, const Variant& value, const QString& expressionId,
                      PropertyBase::Converted& converted) const
    {
        PropertyBase* p = heldProperty(key);
        if (!p)
            return false;
        // Nearly always the name's own storage, as the class made the property.
        const QString& held = p->id();
        const QString* id = held.constData() == name.constData() && held.size() == name.size() ? nullptr : &name;
        return ErrorHandling::orNeutral(false, [&] { return p->load(expressionId, id, value, converted); });
    }

protected:
    // Builds the table in its order, then sets the locks on every property and listens to
    // the positioning properties. Captions are the language object's current ones. The
    // table is the class's own, living as long as the program: what is made from it is kept
    // for the next control.
    ControlBase(QString className, std::span<const PropertyRow> table, bool editLock, bool expressionLock);

    // The held property of that id; nullptr when the class holds none.
    std::shared_ptr<IProperty> property(PropertyKey key) const;
    void addTo(clsObjectList& list, PropertyKey key) const;
    void addSteps(clsObjectList& list, std::span<const ListStep> steps) const;
    // The lock changes of the steps, in their order.
    void applyStepLocks(std::span<const ListStep> steps) const;
    // The held properties of the steps, last first.
    void visitStepsBackwards(ISavedPropertyVisitor& voVisitor, std::span<const ListStep> steps) const;
    // A locked text entry made afresh for a list: changing it changes nothing here.
    static void addSynthesized(clsObjectList& list, const QString& id, qint16 captionId, const QString& value);

    // Loads expression id, id and value into the held property of the key, which is the
    // name's (keyOf); a fontSize of 10, 12 or 20 (the point sizes of an older format)
    // becomes its code. Raises on a value that is no number for fontSize; callers clear it.
    // converted, when given, stands for the value (PropertyBase::load).
    bool loadProperty(PropertyKey key, const QString& name, const QString& propertyId, const Variant& value,
                      const QString& expressionId, PropertyBase::Converted* converted = nullptr);

    // Expression id, id, value and value state, in that order; captions, editor kinds and
    // locks stay the copy's own. Reading a numeric property without a value raises 5003.
    static bool copyProperty(IProperty& target, IProperty& source);
    void copyPropertiesTo(ControlBase& copy, std::span<const PropertyKey> order) const;

    std::shared_ptr<IObject> selfAsObject();
    QString errorSource(const char* member) const;

    static QString languageText(qint16 id);

    QString m_containerId;
    QString m_id;

private:
    // loadProperty of a fontSize: the point sizes of the older format become their codes. A
    // null propertyId is the id the property holds.
    static bool loadFontSize(PropertyBase& fontSize, const QString* propertyId, const Variant& value,
                             const QString& expressionId, PropertyBase::Converted* converted);

    static constexpr quint8 NoSlot = 0xff;

    QString m_className;
    // The table's properties live side by side in one block, in the table's order; each is
    // handed out as a reference into it, so a property a caller keeps keeps the block alive.
    std::shared_ptr<void> m_propertyBlock;
    IListenerControlPositioning* m_positioningListener = nullptr;
    // The cell of each key's property in the block, NoSlot where the class holds none: a
    // byte rather than a pointer, as a template holds thousands of controls.
    std::array<quint8, PropertyKeyCount> m_slots;
};

// Single division under the platform rules: x / 0 raises division by zero, 0 / 0 and a
// result beyond single precision raise overflow.
float divideSingle(float dividend, float divisor);
