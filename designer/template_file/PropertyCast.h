#pragma once

#include "IObject.h"
#include "PropertyBase.h"

#include <array>
#include <typeinfo>

// The property behind an entry of a property list, or nullptr for an entry that is none.
// A save casts every property of every control, and dynamic_cast walks the class tree each
// time: the few property classes seen are remembered, and an object of one of them is
// converted without the walk (PropertyBase is no virtual base, so its offset is fixed).
class PropertyCast {
public:
    PropertyBase* operator()(IObject* voObject)
    {
        if (!voObject)
            return nullptr;
        // The same type_info object is the same class; a class known under another object
        // only takes the walk.
        const std::type_info* type = &typeid(*voObject);
        for (qsizetype i = 0; i < m_count; ++i)
            if (m_known[i] == type)
                return static_cast<PropertyBase*>(voObject);
        auto* property = dynamic_cast<PropertyBase*>(voObject);
        if (property && m_count < qsizetype(m_known.size()))
            m_known[m_count++] = type;
        return property;
    }

private:
    std::array<const std::type_info*, 8> m_known{};
    qsizetype m_count = 0;
};
