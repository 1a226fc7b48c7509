#pragma once

#include "KeyedStore.h"
#include "RaisedError.h"
#include "clsExpression.h"

#include <QString>

#include <memory>

// A template's expressions, keyed by the record's id: the id passed to add without its
// surrounding spaces, as the record keeps it. Lookups trim the same way and ignore letter
// case; positions are 1-based in insertion order. An absent entry is nullptr or false.
class clsExpressions {
public:
    static constexpr qint32 StateOutOfRange = interfaceError(5200);
    static constexpr qint32 StateRefused = interfaceError(5201);

    ~clsExpressions() { removeAll(); }

    // A new record, or nullptr when the trimmed id or text is empty. An entry of the same
    // id is replaced and the new record stands last. Never raises.
    std::shared_ptr<clsExpression> add(const QString& vsId, const QString& vsValue);
    qint32 getCount() const { return static_cast<qint32>(m_expressions.count()); }
    std::shared_ptr<clsExpression> item(qint32 vlPosition) const;
    // The record at a position without a new reference to it, so that a walk can fetch
    // records ahead of their use without reading them; nullptr outside 1..count.
    const clsExpression* at(qint32 vlPosition) const
    {
        const auto* found = m_expressions.at(vlPosition);
        return found ? found->get() : nullptr;
    }
    std::shared_ptr<clsExpression> item(const QString& vsId) const;
    bool remove(qint32 vlPosition);
    bool remove(const QString& vsId);
    void removeAll() { m_expressions.clear(); }
    // Room for vlCount records more, for a caller about to add that many.
    void reserveMore(qint32 vlCount) { m_expressions.reserveMore(vlCount); }
    // Sets the state (0 to 2) of every record; another state raises 5200, a record that
    // refuses it 5201.
    bool setStateForAll(qint32 vValue);

private:
    KeyedStore<std::shared_ptr<clsExpression>> m_expressions;
};
