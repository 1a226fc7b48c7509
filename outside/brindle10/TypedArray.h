#pragma once

#include "RaisedError.h"

#include <QString>

#include <new>
#include <vector>

// What the typed arrays share. redim(n) makes indices 0..n valid, all zero; redim(-1)
// leaves the array unsized, as it starts, so copying a size of -1 copies "unsized".
// An index outside the array raises 9 (subscript out of range); a size beyond
// maxUpperBound raises 7 (out of memory).
template <class T>
class TypedArray {
public:
    static constexpr qint32 maxUpperBound = (1 << 24) - 1;

    void redim(qint32 vlUpperBound)
    {
        if (vlUpperBound < -1)
            throw RaisedError::vb(VbError::SubscriptOutOfRange, source("redim"));
        if (vlUpperBound > maxUpperBound)
            throw RaisedError::vb(VbError::OutOfMemory, source("redim"));
        try {
            m_items.assign(static_cast<size_t>(vlUpperBound + 1), T{});
        } catch (const std::bad_alloc&) {
            throw RaisedError::vb(VbError::OutOfMemory, source("redim"));
        }
    }

    T getItem(qint32 vlIndex) const
    {
        check(vlIndex, "getItem");
        return m_items[static_cast<size_t>(vlIndex)];
    }

    void setItem(qint32 vlIndex, T vValue)
    {
        check(vlIndex, "setItem");
        m_items[static_cast<size_t>(vlIndex)] = vValue;
    }

    // The upper bound given to redim; -1 while unsized.
    qint32 getSize() const { return static_cast<qint32>(m_items.size()) - 1; }

protected:
    explicit TypedArray(const char* className) : m_className(className) {}

private:
    QString source(const char* member) const
    {
        return QStringLiteral("Brindle10.") + QLatin1String(m_className) + QLatin1Char('.') + QLatin1String(member);
    }

    void check(qint32 index, const char* member) const
    {
        if (index < 0 || index > getSize())
            throw RaisedError::vb(VbError::SubscriptOutOfRange, source(member));
    }

    const char* m_className;
    std::vector<T> m_items;
};
