#include "TemplateValues.h"

#include "RaisedError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace TemplateValues {

namespace {
template <class T>
qsizetype shortestFixed(T value, char* buffer)
{
    if (value == 0 || !std::isfinite(value)) {
        buffer[0] = '0';
        return 1;
    }
    // Most values are whole (positions, sizes, codes). Below 2^digits every whole value is
    // exact and its neighbours lie at most 1 away, so its shortest fixed form is the
    // integer itself: the same text as the floating-point conversion gives, for less work.
    constexpr T wholeLimit = T(1ll << std::numeric_limits<T>::digits);
    if (value > -wholeLimit && value < wholeLimit) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<T>(whole) == value)
            return std::to_chars(buffer, buffer + PlainTextSize, whole).ptr - buffer;
    }
    return std::to_chars(buffer, buffer + PlainTextSize, value, std::chars_format::fixed).ptr - buffer;
}

qsizetype copied(const char* text, qsizetype length, char* buffer)
{
    std::memcpy(buffer, text, size_t(length));
    return length;
}
}

QString singleText(float vsngValue)
{
    char buffer[PlainTextSize];
    return QString::fromLatin1(buffer, shortestFixed(vsngValue, buffer));
}

qsizetype plainValueText(const Variant& vvntValue, char* vBuffer)
{
    switch (vvntValue.type()) {
    case VarType::Boolean: return vvntValue.toBool() ? copied("True", 4, vBuffer) : copied("False", 5, vBuffer);
    case VarType::Integer:
    case VarType::Long: return std::to_chars(vBuffer, vBuffer + PlainTextSize, vvntValue.toLong()).ptr - vBuffer;
    case VarType::Single: return shortestFixed(vvntValue.toSingle(), vBuffer);
    case VarType::Double: return shortestFixed(vvntValue.toDouble(), vBuffer);
    default: return -1;
    }
}

QString valueText(const Variant& vvntValue)
{
    char buffer[PlainTextSize];
    const qsizetype length = plainValueText(vvntValue, buffer);
    return length < 0 ? vvntValue.toString() : QString::fromLatin1(buffer, length);
}

void setAttribute(pugi::xml_node voNode, const char* vsName, const QString& vsValue)
{
    const QByteArray text = vsValue.toUtf8();
    if (!voNode.append_attribute(vsName).set_value(text.constData()))
        throw RaisedError::vb(VbError::OutOfMemory);
}

QString requiredAttribute(const pugi::xml_node& voNode, const char* vsName, const QString& vsSource)
{
    return requiredText(voNode.attribute(vsName), vsSource);
}

QString requiredText(const pugi::xml_attribute& voAttribute, const QString& vsSource)
{
    if (!voAttribute)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, vsSource);
    return QString::fromUtf8(voAttribute.value());
}

namespace {
// Every element named template, in document order: the library walks the tree in its own
// loop (without recursion), which costs less than a walk through the node handles or an
// XPath evaluation.
class TemplateCollector : public pugi::xml_tree_walker {
public:
    std::vector<pugi::xml_node> found;

    bool for_each(pugi::xml_node& voNode) override
    {
        if (isNamed<"template">(voNode.name()) && voNode.type() == pugi::node_element)
            found.push_back(voNode);
        return true;
    }
};
}

std::vector<pugi::xml_node> templateElements(const pugi::xml_document& voDocument)
{
    TemplateCollector collector;
    pugi::xml_node root = voDocument; // the walk changes nothing: a handle of its own to walk from
    root.traverse(collector);
    return std::move(collector.found);
}

namespace {
// An XPath number's test for 0, as XPath converts a text: blanks around an optional minus,
// digits with an optional fraction, anything else NaN (which is not 0).
bool numberIsZero(const char* vsText)
{
    if (vsText[0] == '0' && vsText[1] == '\0')
        return true;
    if (vsText[0] >= '1' && vsText[0] <= '9' && vsText[1] == '\0')
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = vsText;
    while (blank(*p))
        ++p;
    if (*p == '-')
        ++p;
    if (!digit(p[0]) && (p[0] != '.' || !digit(p[1])))
        return false;
    while (digit(*p))
        ++p;
    if (*p == '.')
        for (++p; digit(*p); ++p) {
        }
    while (blank(*p))
        ++p;
    // The conversion itself as the XPath engine makes it, underflow included.
    return *p == '\0' && std::strtod(vsText, nullptr) == 0;
}
}

ControlSelectors selectorsOf(const pugi::xml_node& voControl)
{
    // An XPath attribute step takes the first attribute of the name, as attribute() does.
    ControlSelectors selectors;
    const pugi::xml_attribute type = voControl.attribute("type");
    const pugi::xml_attribute subType = voControl.attribute("subType");
    if (type) {
        selectors.section = numberIsZero(type.value());
        selectors.leaf = !selectors.section;
        selectors.misplaced = !isNamed<"0">(type.value());
    }
    selectors.misplaced = selectors.misplaced || (subType && !isNamed<"0">(subType.value()));
    selectors.replaces = static_cast<bool>(elementFrom<"replaces">(voControl.first_child()));
    return selectors;
}

bool hasAttributes(const pugi::xml_node& voNode)
{
    return static_cast<bool>(voNode.first_attribute());
}

QString nodeText(const pugi::xml_node& voNode)
{
    pugi::xml_node node = voNode.first_child();
    // Mostly one text and nothing beside it.
    if (node && !node.next_sibling() && (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata))
        return QString::fromUtf8(node.value());
    // Walked without recursion: a file may nest elements deeply.
    QString text;
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += QString::fromUtf8(node.value());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != voNode && !node.next_sibling())
            node = node.parent();
        node = node && node != voNode ? node.next_sibling() : pugi::xml_node();
    }
    return text;
}

} // namespace TemplateValues
