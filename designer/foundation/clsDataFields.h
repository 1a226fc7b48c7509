#pragma once

#include "KeyedStore.h"
#include "NoBehaviourObject.h"
#include "RaisedError.h"
#include "clsDataField.h"

#include <QString>

#include <memory>

// A template's data fields, keyed by the name as it was passed to add (not trimmed,
// letter case ignored), 1-based in insertion order. An absent field is nullptr or false.
class clsDataFields : public NoBehaviourObject {
public:
    static constexpr qint32 StateOutOfRange = interfaceError(5100);
    static constexpr qint32 CopyFailed = interfaceError(5101);

    ~clsDataFields() override { removeAll(); }

    // A field of the same name is replaced; the new one stands last. False when the
    // field's init refuses (empty name, unknown type).
    bool add(const QString& vsName, qint32 vType, const Variant& vvntValue, qint16 viSize);
    std::shared_ptr<clsDataField> item(qint32 vlPosition) const;
    std::shared_ptr<clsDataField> item(const QString& vsName) const;
    bool remove(qint32 vlPosition);
    bool remove(const QString& vsName);
    void removeAll()
    {
        m_fields.clear();
        ++m_changeCount;
    }
    qint32 getCount() const { return static_cast<qint32>(m_fields.count()); }
    // Grows with every add and removal, so a holder of fields looked up earlier knows
    // when to check that they are still members.
    quint64 changeCount() const { return m_changeCount; }
    // Sets the value state (0, 1 or 2) of every field; another value raises 5100.
    bool setStateForAll(qint32 vValue);

    // A new collection with copies of all fields, keyed by their supplied names, each
    // with its value state. Raises 5101 when a field cannot be copied.
    std::shared_ptr<IObject> generateCopy(qint32 vlCopyWhat) override;

private:
    KeyedStore<std::shared_ptr<clsDataField>> m_fields;
    quint64 m_changeCount = 0;
};
