#pragma once

#include "IProperty.h"
#include "NoBehaviourObject.h"
#include "RaisedError.h"

#include <QSharedData>
#include <QString>

#include <memory>
#include <typeinfo>

// What the six property classes share: the texts, locks, editor kind and value state of
// IProperty, and the change sequence of setValue. A class adds its value type, its
// conversion and whether reading a missing value raises.
//
// setValue: Empty or Null is refused; otherwise the converted value is offered through
// a clsEventProperty to dispatchEvent and taken unless the event comes back refused. The
// event lives through that call only: a dispatch must not keep it. The event's source is
// the property when it lives in a shared_ptr of its own, nullptr when it lives in its
// control's block of properties. A property of one of the six classes themselves keeps the
// base's dispatch, which refuses nothing: its sets make no event.
// A refusal or a failed conversion answers false and, when vbMayChangeValueState is
// set, leaves the property without a value (state 2); it never raises. Properties are
// copied by their controls, never through IObject: member by member into a control's copy,
// whole from the ones a control class made once into each new control.
class PropertyBase : public IProperty, public NoBehaviourObject, public std::enable_shared_from_this<PropertyBase> {
public:
    static constexpr qint32 StateHasValue = 0;
    static constexpr qint32 StateNoValue = 2;
    // Raised by getValue of Integer, Long, Single and Variant properties without a value.
    static constexpr qint32 NoValueError = interfaceError(5003);

    ~PropertyBase() override
    {
        if (m_names && !m_flags.namesLent && !m_names->ref.deref())
            delete m_names;
    }

    bool getReplaceSpecialChars() override { return false; }
    void setReplaceSpecialChars(bool) override {}
    QString getExpressionId() final { return expressionId(); }
    bool setExpressionId(const QString& vsValue) override;
    QString getId() final { return m_names ? m_names->id : QString(); }
    bool setId(const QString& vsValue) override;
    QString getIdToDisplay() override { return m_names ? m_names->idToDisplay : QString(); }
    bool setIdToDisplay(const QString& vsValue) override;
    bool getIsLocked() override { return m_flags.lockedEdit && m_flags.lockedExpression; }
    void setIsLocked(bool vbValue) override;
    bool getIsLockedEdit() override { return m_flags.lockedEdit; }
    void setIsLockedEdit(bool vbValue) final { m_flags.lockedEdit = vbValue; }
    bool getIsLockedExpression() override { return m_flags.lockedExpression; }
    void setIsLockedExpression(bool vbValue) final { m_flags.lockedExpression = vbValue; }
    qint32 getPropertyEditorType() override { return m_names ? m_names->editorType : classEditorType(); }
    void setPropertyEditorType(qint32 vValue) override;
    qint32 getPropertyValueType() override { return static_cast<qint32>(m_valueType); }
    Variant getValue() final;
    bool setValue(const Variant& vvntValue, bool vbMayChangeValueState) override;
    qint32 getValueState() override { return m_valueState; }
    bool setValueState(qint32 vValue) override;
    // setExpressionId, setId and setValue(value, true) in that order, as a control loads a
    // saved property into one of its own: true when all three take. A null vsId is an id
    // the caller knows the property holds. Only for a property whose class keeps these
    // three, the dispatch and the conversion as the six have them.
    bool load(const QString& vsExpressionId, const QString* vsId, const Variant& vvntValue);
    // A value as load converted it, for the loads of the same value into other properties:
    // a reader's controls hold the same few values, and a property whose type it was
    // converted to takes it as it stands. Empty until a load fills it; the holder empties it
    // when the value it stands for changes.
    struct Converted {
        VarType type = VarType::Empty;
        Variant value;
    };
    // load of a value that converted stands for. Inline for a reader's nearly every load:
    // no expression, the id held, the value converted alike before.
    bool load(const QString& vsExpressionId, const QString* vsId, const Variant& vvntValue, Converted& converted)
    {
        if (vsId || !vsExpressionId.isEmpty() || converted.type != m_valueType || converted.type == VarType::Empty ||
            m_flags.watched || (m_names && !m_names->expressionId.isNull()))
            return loadConverting(vsExpressionId, vsId, vvntValue, converted);
        m_emptyExpressionId = !vsExpressionId.isNull();
        m_value = converted.value;
        m_valueState = StateHasValue;
        return true;
    }
    // A watched property counts every set of its value or value state, refused or not, in
    // one counter of the process: what was read of watched properties holds while
    // watchedSets() stands. A property stays watched.
    void watch() { m_flags.watched = true; }
    // For a property a class makes once as the model of its controls' properties: its id,
    // caption, expression id and editor kind become the program's, never freed, and every
    // copy made of it shares them uncounted (a control holds some sixteen properties, a
    // template thousands of controls). A copy that sets one of the four takes its own.
    void lendNames();
    static quint64 watchedSets();
    // getId, getExpressionId and getValue without copies, for a reader of every property of
    // many controls (a save). value is nullptr where getValue raises.
    const QString& id() const { return m_names ? m_names->id : noText; }
    const QString& expressionId() const
    {
        if (m_names && !m_names->expressionId.isEmpty())
            return m_names->expressionId;
        return m_emptyExpressionId ? emptyText : noText;
    }
    const Variant* value() const { return m_valueState == StateNoValue && raisesWithoutValue() ? nullptr : &m_value; }
    // getValue without a copy, raising as it does: laying out a read template asks each
    // control for a few values.
    const Variant& heldValue() const
    {
        if (m_valueState == StateNoValue && raisesWithoutValue())
            raiseNoValue();
        return m_value;
    }
    // Listeners are accepted and not kept: no property notifies one.
    void addListenerProperty(IListenerProperty*) override {}
    void dispatchEvent(const std::shared_ptr<IEvent>&) override {}

protected:
    PropertyBase(VarType valueType, Variant zero);
    // Inline: every new control copies its class's model of each property.
    PropertyBase(const PropertyBase& other)
        : IProperty(other),
          NoBehaviourObject(other),
          std::enable_shared_from_this<PropertyBase>(other),
          m_names(other.m_names),
          m_flags(other.m_flags),
          m_emptyExpressionId(other.m_emptyExpressionId),
          m_valueType(other.m_valueType),
          m_valueState(other.m_valueState),
          m_value(other.m_value)
    {
        if (m_names && !m_flags.namesLent)
            m_names->ref.ref();
    }
    PropertyBase& operator=(const PropertyBase&) = delete;

    // The value in the class's type; raises when it does not convert.
    virtual Variant convert(const Variant& value) const = 0;
    virtual QString className() const = 0;
    // Boolean and String answer their held value even without one.
    virtual bool raisesWithoutValue() const { return true; }
    // Whether the object is of a class below the six, which may dispatch on its own.
    virtual bool mayDispatch() const = 0;

private:
    // load of a value that converted stands for, in every case.
    bool loadConverting(const QString& vsExpressionId, const QString* vsId, const Variant& vvntValue,
                        Converted& converted);
    // offers: whether the converted value goes through dispatchEvent first.
    bool assign(const Variant& vvntValue, bool vbMayChangeValueState, bool offers);
    // Offers the converted value to dispatchEvent; true unless the event comes back refused.
    bool offered(const Variant& converted);
    // A whole-number text taken by a Long or Single property as its conversion would take
    // it; false, with nothing changed, for any other value or class.
    bool takeWholeNumber(const Variant& vvntValue);
    void countSet() const;
    [[noreturn]] void raiseNoValue() const;

    // The id, caption, expression id and editor kind, which nearly every property keeps as
    // its class made them: copies share them until one of the four is set to another. None is
    // three null texts and the class's editor kind. A control holds many properties, few of
    // them driven by an expression: an empty expression id is not kept here but told by
    // m_emptyExpressionId.
    struct Names : QSharedData {
        qint32 editorType = 0; // beside the count, in the room the texts' alignment leaves
        QString id;
        QString idToDisplay;
        QString expressionId; // never empty and not null
    };
    // A check box for a Boolean property, a text entry for the others.
    qint32 classEditorType() const { return m_valueType == VarType::Boolean ? 5 : 1; }
    Names& writableNames();
    // The expression id trimmed, kept shared when it is the held text.
    void takeExpressionId(const QString& vsValue);
    static const QString noText;
    static const QString emptyText; // empty, not null

    // Counted by every property that holds it, unless lent (lendNames): then counted by none.
    Names* m_names = nullptr;
    // The small members together, in the eight bytes before the value: a control holds many
    // properties. The flags are one byte, copied whole.
    struct Flags {
        bool namesLent : 1 = false;
        bool lockedEdit : 1 = false;
        bool lockedExpression : 1 = false;
        bool watched : 1 = false;
    };
    Flags m_flags;
    // An empty expression id is an empty text rather than a null one, as a load gives it. A
    // byte of its own: every load sets it.
    bool m_emptyExpressionId = false;
    VarType m_valueType;
    qint32 m_valueState = StateNoValue;
    Variant m_value;
};
