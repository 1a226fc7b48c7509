#pragma once

#include "PropertyBase.h"
#include "clsPropertyBoolean.h"
#include "clsPropertyLong.h"
#include "clsPropertySingle.h"
#include "clsPropertyString.h"
#include "clsPropertyVariant.h"

#include <algorithm>
#include <cstddef>

// The room of one property in a block: made in place, as its own kind, and destroyed with
// the block.
class PropertyCell {
public:
    // Left raw: a block's cells are filled right after it is made.
    PropertyCell() {}
    PropertyCell(const PropertyCell&) = delete;
    PropertyCell& operator=(const PropertyCell&) = delete;
    ~PropertyCell()
    {
        if (m_made)
            m_made->~PropertyBase();
    }

    PropertyBase* made() const { return m_made; }

    template <class Property>
    PropertyBase* make()
    {
        return m_made = new (m_room) Property();
    }

    // A copy of a property of the same kind, known to be of that kind.
    template <class Property>
    PropertyBase* copy(const PropertyBase& from)
    {
        return m_made = new (m_room) Property(static_cast<const Property&>(from));
    }

private:
    static constexpr size_t Room = std::max({sizeof(clsPropertyBoolean), sizeof(clsPropertyString),
                                             sizeof(clsPropertyLong), sizeof(clsPropertySingle),
                                             sizeof(clsPropertyVariant)});
    PropertyBase* m_made = nullptr;
    alignas(clsPropertyBoolean) alignas(clsPropertyString) alignas(clsPropertyLong) alignas(clsPropertySingle)
        alignas(clsPropertyVariant) unsigned char m_room[Room];
};
