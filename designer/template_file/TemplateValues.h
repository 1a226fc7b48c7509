#pragma once

#include "TemplateDocument.h"
#include "Variant.h"

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <bit>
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
// Whether plainValueText writes the value: a Boolean or a number.
inline bool hasPlainText(const Variant& vvntValue)
{
    switch (vvntValue.type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double: return true;
    default: return false;
    }
}

// With the kind, what decides the text plainValueText writes of a Boolean or a number.
inline quint64 plainValueBits(const Variant& vvntValue)
{
    double number = 0;
    switch (vvntValue.type()) {
    case VarType::Boolean: return vvntValue.toBool();
    case VarType::Single: return std::bit_cast<quint32>(vvntValue.toSingle());
    default: return vvntValue.wholeOrDouble(number) ? std::bit_cast<quint64>(number) : 0;
    }
}

void setAttribute(pugi::xml_node voNode, const char* vsName, const QString& vsValue);

// What follows reads the nodes of a TemplateDocument, and pugixml's as well: their handles
// answer alike.

// The attribute's value; raises 91 when the node does not carry it.
template <class Node>
QString requiredAttribute(const Node& voNode, const char* vsName, const QString& vsSource);
// The same for an attribute already found: raises 91 for a null one.
template <class Attribute>
QString requiredText(const Attribute& voAttribute, const QString& vsSource);
template <class Node>
bool hasAttributes(const Node& voNode)
{
    return static_cast<bool>(voNode.first_attribute());
}
// The concatenated text of every text and CDATA node below the node.
template <class Node>
QString nodeText(const Node& voNode);

// Visits every node below voNode in document order, without recursion: a file may nest
// elements deeply.
template <class Node, class Visit>
void forEachDescendant(const Node& voNode, Visit&& visit)
{
    std::vector<Node> resumed; // the next sibling of each node whose children are walked
    Node node = voNode.first_child();
    while (node) {
        visit(node);
        if (Node child = node.first_child()) {
            resumed.push_back(node.next_sibling());
            node = child;
            continue;
        }
        node = node.next_sibling();
        while (!node && !resumed.empty()) {
            node = resumed.back();
            resumed.pop_back();
        }
    }
}

// A name of the format, known when the reader is compiled: compared in place, character by
// character, without a call into the library.
template <size_t L>
struct Name {
    char text[L]; // with its terminator
    consteval Name(const char (&vsText)[L])
    {
        for (size_t i = 0; i < L; ++i)
            text[i] = vsText[i];
    }
};

template <Name N>
bool isNamed(const char* vsName)
{
    // A shorter name differs at its terminator, so nothing past it is read.
    for (size_t i = 0; i < sizeof(N.text); ++i)
        if (vsName[i] != N.text[i])
            return false;
    return true;
}

// The first attribute of each name (the names differ), null where the node has none, and
// whether every one was found. The reader asks this of every property of a file, whose
// attributes mostly stand in the order asked: those are taken in one walk, each name
// compared once. (A null attribute's name is "", which no name asked equals.)
template <class Attribute, size_t N>
struct FoundAttributes {
    std::array<Attribute, N> attributes;
    bool all;
};

namespace detail {
template <class Attribute, size_t... I>
std::array<Attribute, sizeof...(I)> noAttributes(std::index_sequence<I...>)
{
    return {{((void)I, Attribute())...}};
}

// Whether the attributes from voAttribute on carry the names in their order; the ones that
// do are stored from voOut on.
template <Name First, Name... Rest, class Attribute>
bool takeInOrder(Attribute voAttribute, Attribute* voOut)
{
    if (!isNamed<First>(voAttribute.name()))
        return false;
    *voOut = voAttribute;
    if constexpr (sizeof...(Rest) == 0)
        return true;
    else
        return takeInOrder<Rest...>(voAttribute.next_attribute(), voOut + 1);
}
}

template <Name... Names, class Node>
auto findAttributes(const Node& voNode)
{
    using Attribute = decltype(voNode.first_attribute());
    constexpr size_t N = sizeof...(Names);
    static_assert(N > 0 && N < 32);
    FoundAttributes<Attribute, N> found{detail::noAttributes<Attribute>(std::make_index_sequence<N>()), true};
    if (detail::takeInOrder<Names...>(voNode.first_attribute(), found.attributes.data()))
        return found;
    // Any other order: each name's first attribute, in one walk from the start.
    static constexpr const char* names[] = {Names.text...};
    unsigned missing = (1u << N) - 1;
    for (Attribute attribute = voNode.first_attribute(); missing && attribute;
         attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        for (size_t i = 0; i < N; ++i) {
            if ((missing & (1u << i)) && name[0] == names[i][0] && std::strcmp(name, names[i]) == 0) {
                found.attributes[i] = attribute;
                missing &= ~(1u << i);
                break;
            }
        }
    }
    found.all = missing == 0;
    return found;
}

template <Name... Names, class Node>
auto attributesNamed(const Node& voNode)
{
    return findAttributes<Names...>(voNode).attributes;
}

// The first element named N from voNode on along its siblings (voNode included), in place:
// voNode becomes that element, and the answer says whether there is one.
template <Name N, class Node>
bool seekElement(Node& voNode)
{
    // Only an element has the name: text and comments have none, and a processing
    // instruction's name is its target. A null node's name is "", which no name asked
    // equals, so the end is tested only after a name that differs.
    for (;; voNode = voNode.next_sibling()) {
        if (isNamed<N>(voNode.name()) && voNode.type() == pugi::node_element)
            return true;
        if (!voNode)
            return false;
    }
}

// The same as a value: the element, or null when none.
template <Name N, class Node>
Node elementFrom(Node voNode)
{
    return seekElement<N>(voNode) ? voNode : Node();
}

// Visits, in the order the XPath selection of the child path "First/.../Last" below
// voParent yields them, the elements it selects; the visit answers false to stop the walk,
// and so does forEachOnPath. Walked without evaluating XPath: the reader takes such a step
// for every control and expression of a file.
template <Name First, Name... Rest, class Node, class Visit>
bool forEachOnPath(const Node& voParent, Visit&& visit)
{
    // A document the scanner read holds each name once: siblings of the name met last
    // share its text, and are known without comparing it. (Only an element has a name's
    // text; the others answer "", which no name asked is.)
    const char* named = nullptr;
    for (Node element = voParent.first_child(); element; element = element.next_sibling()) {
        const char* name = element.name();
        if (name != named) {
            if (!isNamed<First>(name) || element.type() != pugi::node_element)
                continue;
            named = name;
        }
        if constexpr (sizeof...(Rest) == 0) {
            if (!visit(element))
                return false;
        } else if (!forEachOnPath<Rest...>(element, visit)) {
            return false;
        }
    }
    return true;
}

// The elements that "//template" selects in the document, in document order. Below them,
// forEachOnPath over each in turn yields what "//template/..." selects, in its order.
std::vector<pugi::xml_node> templateElements(const pugi::xml_document& voDocument);
std::vector<TemplateNode> templateElements(const TemplateDocument& voDocument);

// What the reader's selections of "controls/control" ask of one such element, as the XPath
// predicates answer them (an attribute step there takes the first attribute of the name):
struct ControlSelectors {
    bool section = false; // @type=0: the type's XPath number is 0
    bool leaf = false; // @type!=0: the type's XPath number is not 0, NaN included
    bool misplaced = false; // @type!='0' or @subType!='0', compared as texts
    bool replaces = false; // count(replaces)!=0
};
template <class Node>
ControlSelectors selectorsOf(const Node& voControl);

} // namespace TemplateValues
