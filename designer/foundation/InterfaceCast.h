#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <typeinfo>

// A cast between the interfaces of an object, made for every control of a template that is
// read, laid out or saved. A dynamic_cast walks the class graph at each call, yet where the
// target lies in the whole object depends on the object's class alone: that place is kept
// for the few classes met (per thread, for the last eight classes), so a repeated cast is a
// table lookup. The result is what std::dynamic_pointer_cast gives wherever To occurs at most
// once in the object's class, as each control interface does: then it does not depend on
// which part of the object voFrom points at.
template <class To, class From>
std::shared_ptr<To> interfaceCast(const std::shared_ptr<From>& voFrom)
{
    struct Known {
        const std::type_info* type = nullptr;
        // From the start of the whole object; -1 when the class has no To.
        std::ptrdiff_t offset = -1;
    };
    thread_local std::array<Known, 8> known;
    thread_local std::size_t replaced = 0;
    if (!voFrom)
        return nullptr;
    const std::type_info* type = &typeid(*voFrom);
    // The whole object, without a walk: its distance is in the object's own table.
    auto* whole = static_cast<char*>(dynamic_cast<void*>(voFrom.get()));
    auto hit = std::find_if(known.begin(), known.end(), [type](const Known& k) { return k.type == type; });
    if (hit == known.end()) {
        const auto* to = reinterpret_cast<const char*>(dynamic_cast<const To*>(voFrom.get()));
        hit = known.begin() + static_cast<std::ptrdiff_t>(replaced);
        replaced = (replaced + 1) % known.size();
        *hit = {type, to ? to - whole : -1};
    }
    if (hit->offset < 0)
        return nullptr;
    return std::shared_ptr<To>(voFrom, reinterpret_cast<To*>(whole + hit->offset));
}
