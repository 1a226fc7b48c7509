#pragma once

#include "Variant.h"

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

// The text forms of a template file: how values are written into attributes, and how
// attributes and element text are read back. Independent of the regional settings.
namespace TemplateValues {

// "." as the only decimal separator, no exponent, no fraction for a whole value, and as
// few digits as read back to the same 32-bit value.
QString singleText(float vsngValue);
// Integers in decimal, Single and Double as above, Booleans "True" and "False", texts
// unchanged; other kinds in their variant text form.
QString valueText(const Variant& vvntValue);
// The ASCII text valueText gives a Boolean or a number, written into vBuffer (PlainTextSize
// bytes); -1 for any other kind.
inline constexpr qsizetype PlainTextSize = 512;
qsizetype plainValueText(const Variant& vvntValue, char* vBuffer);

void setAttribute(pugi::xml_node voNode, const char* vsName, const QString& vsValue);
// The attribute's value; raises 91 when the node does not carry it.
QString requiredAttribute(const pugi::xml_node& voNode, const char* vsName, const QString& vsSource);
// The same for an attribute already found: raises 91 for a null one.
QString requiredText(const pugi::xml_attribute& voAttribute, const QString& vsSource);
bool hasAttributes(const pugi::xml_node& voNode);
// The concatenated text of every text and CDATA node below the node.
QString nodeText(const pugi::xml_node& voNode);

// strcmp's equality, inline: the names compared are a few characters long.
inline bool sameName(const char* vsA, const char* vsB)
{
    while (*vsA && *vsA == *vsB) {
        ++vsA;
        ++vsB;
    }
    return *vsA == *vsB;
}

// The first attribute of each name (the names differ), null where the node has none, and
// whether every one was found. The reader asks this of every property of a file, whose
// attributes mostly stand in the order asked: those are taken in one walk, each name
// compared once. (A null attribute's name is "", which no name asked equals.)
template <size_t N>
struct FoundAttributes {
    std::array<pugi::xml_attribute, N> attributes;
    bool all;
};

namespace detail {
// Null attributes made by copying one: the library's constructor is a call each.
inline const pugi::xml_attribute noAttribute;
template <size_t... I>
std::array<pugi::xml_attribute, sizeof...(I)> noAttributes(std::index_sequence<I...>)
{
    return {{((void)I, noAttribute)...}};
}
}

template <size_t N>
FoundAttributes<N> findAttributes(const pugi::xml_node& voNode, const char* const (&vsNames)[N])
{
    static_assert(N < 32);
    FoundAttributes<N> found{detail::noAttributes(std::make_index_sequence<N>()), true};
    pugi::xml_attribute attribute = voNode.first_attribute();
    size_t inOrder = 0;
    while (inOrder < N && std::strcmp(attribute.name(), vsNames[inOrder]) == 0) {
        found.attributes[inOrder++] = attribute;
        if (inOrder < N)
            attribute = attribute.next_attribute();
    }
    if (inOrder == N)
        return found;
    // Any other order: each name's first attribute, in one walk from the start.
    unsigned missing = (1u << N) - 1;
    for (attribute = voNode.first_attribute(); missing && attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        for (size_t i = 0; i < N; ++i) {
            if ((missing & (1u << i)) && name[0] == vsNames[i][0] && std::strcmp(name, vsNames[i]) == 0) {
                found.attributes[i] = attribute;
                missing &= ~(1u << i);
                break;
            }
        }
    }
    found.all = missing == 0;
    return found;
}

template <size_t N>
std::array<pugi::xml_attribute, N> attributesNamed(const pugi::xml_node& voNode, const char* const (&vsNames)[N])
{
    return findAttributes(voNode, vsNames).attributes;
}

// The first element named vsName from voNode on along its siblings (voNode included); null
// when none.
pugi::xml_node elementFrom(pugi::xml_node voNode, const char* vsName);
// The same in place: voNode becomes that element, and the answer says whether there is one.
bool seekElement(pugi::xml_node& voNode, const char* vsName);

// Visits, in the order the XPath selection of the child path "vsNames[0]/.../vsNames[n-1]"
// below voParent yields them, the elements it selects; the visit answers false to stop
// the walk, and so does forEachOnPath. Walked without evaluating XPath: the reader takes
// such a step for every control and expression of a file.
template <class Visit>
bool forEachOnPath(const pugi::xml_node& voParent, const char* const* vsNames, size_t vlCount, Visit&& visit)
{
    for (pugi::xml_node element = voParent.first_child(); seekElement(element, vsNames[0]);
         element = element.next_sibling()) {
        if (vlCount == 1 ? !visit(element) : !forEachOnPath(element, vsNames + 1, vlCount - 1, visit))
            return false;
    }
    return true;
}
template <size_t N, class Visit>
bool forEachOnPath(const pugi::xml_node& voParent, const char* const (&vsNames)[N], Visit&& visit)
{
    return forEachOnPath(voParent, vsNames, N, visit);
}

// The elements that "//template" selects in the document, in document order. Below them,
// forEachOnPath over each in turn yields what "//template/..." selects, in its order.
std::vector<pugi::xml_node> templateElements(const pugi::xml_document& voDocument);

// What the reader's selections of "controls/control" ask of one such element, as the XPath
// predicates answer them (an attribute step there takes the first attribute of the name):
struct ControlSelectors {
    bool section = false; // @type=0: the type's XPath number is 0
    bool leaf = false; // @type!=0: the type's XPath number is not 0, NaN included
    bool misplaced = false; // @type!='0' or @subType!='0', compared as texts
    bool replaces = false; // count(replaces)!=0
};
ControlSelectors selectorsOf(const pugi::xml_node& voControl);

} // namespace TemplateValues
