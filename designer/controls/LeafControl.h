#pragma once

#include "ControlBase.h"
#include "INonContainer.h"

#include <QString>

#include <memory>
#include <span>

class clsEventNonContainer;

// What the four leaf controls share: the sixteen-property table, the property list with
// its synthesized entries, loading a saved property, the text-measuring listener and the
// width requests made through it, and the copy.
class LeafControl : public ControlBase, public INonContainer {
public:
    qint32 getControlFamilyType() override { return FamilyLeaf; }
    // Blank-only ids are refused; a label or picture stores the trimmed id, a data box the
    // id as given.
    bool setContainerId(const QString& vsValue, bool vbIsRoot = false) override;
    bool setProperty(const QString& vsPropertyName, const QString& vsPropertyId, const Variant& vvntValue,
                     const QString& vsExpressionId, bool vbIsRoot = false) override;
    bool loadSaved(std::optional<PropertyKey> key, const QString& name, const Variant& value,
                   const QString& expressionId, bool vbIsRoot, PropertyBase::Converted& converted) override;
    // "containerId" unless 2, then "Id" and "type" unless 2 or 4, the class's own order,
    // then runtimeLock and runtimeUse unless 3 or 4.
    std::shared_ptr<clsObjectList> getProperties(qint32 vListType = ListGrid) override;
    void visitSavedProperties(ISavedPropertyVisitor& voVisitor) override;
    std::shared_ptr<IObject> generateCopy(qint32 vlCopyWhat) override;

    std::shared_ptr<IProperty> getTextJustification() override { return property(PropertyKey::textJustification); }
    std::shared_ptr<IProperty> getLineBreak() override { return property(PropertyKey::lineBreak); }
    std::shared_ptr<IProperty> getValue() override { return property(PropertyKey::value); }
    void addListenerNonContainer(IListenerNonContainer* voListener) override;
    void setVisualCaption(const QString&) override {}

    // Sets the name property to the trimmed text; a blank-only text is refused.
    bool IGeneralControl_setName(const QString& vsValue);

    // The table of the label and the picture; the data boxes put lineBreak first and hold a
    // variant value.
    static std::span<const PropertyRow> textTable();
    static std::span<const PropertyRow> dataTable();

protected:
    LeafControl(QString className, std::span<const PropertyRow> table, bool editLock, bool keepsLoadedBlanks);

    virtual std::span<const ListStep> listSteps() const = 0;
    virtual std::shared_ptr<LeafControl> makeEmpty() const = 0;
    // What a class carries into its copy beyond ids, properties and the text listener.
    virtual void copyOwnStateTo(LeafControl&) const {}

    // The value's printed width as the text listener measures it; its character count when
    // nobody listens. Raises when the value has no text.
    float getValueTextWidth();
    // The printed width of one "X" at the control's font size; 1 when nobody listens.
    float characterWidth();
    void dispatchEventNonContainer(const std::shared_ptr<IEvent>& voEvent);
    bool hasListenerNonContainer() const { return m_textListener != nullptr; }

    // The value's text cut to round(width / character width - offset) characters; "" on
    // any failure.
    QString valueCutToWidth(double offset);
    // Lines needed for the value's width; more than one fit only when the height holds them
    // (and lineBreak is set, when asked). False on any failure.
    bool valueFitsHeight(qint16& viNumberOfLinesRequired, bool needsLineBreak);
    QString valueText();

private:
    // setProperty of a name that is no key's: only containerId loads.
    bool loadOther(const QString& vsPropertyName, const Variant& vvntValue);
    std::shared_ptr<INonContainer> selfAsNonContainer();
    // The value of one of the table's properties, read in place without a handle to it:
    // laying out a read template asks each control for a few.
    const Variant& heldValue(PropertyKey key) const { return heldProperty(key)->heldValue(); }

    bool m_keepsLoadedBlanks;
    IListenerNonContainer* m_textListener = nullptr;
};
