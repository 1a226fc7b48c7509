#include "TemplateValues.h"

#include "RaisedError.h"
#include "Utf8Text.h"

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
    double number = 0;
    switch (vvntValue.type()) {
    case VarType::Boolean: return vvntValue.toBool() ? copied("True", 4, vBuffer) : copied("False", 5, vBuffer);
    case VarType::Integer:
    case VarType::Long:
        // Read as held, without the conversion toLong makes: a save writes every property.
        vvntValue.wholeOrDouble(number);
        return std::to_chars(vBuffer, vBuffer + PlainTextSize, static_cast<qint32>(number)).ptr - vBuffer;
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

template <class Node>
QString requiredAttribute(const Node& voNode, const char* vsName, const QString& vsSource)
{
    return requiredText(voNode.attribute(vsName), vsSource);
}

template <class Attribute>
QString requiredText(const Attribute& voAttribute, const QString& vsSource)
{
    if (!voAttribute)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, vsSource);
    return Utf8Text::decode(voAttribute.value());
}

namespace {
// Every element named template, in document order.
template <class Node>
std::vector<Node> templatesBelow(const Node& voRoot)
{
    std::vector<Node> found;
    forEachDescendant(voRoot, [&](const Node& node) {
        if (isNamed<"template">(node.name()) && node.type() == pugi::node_element)
            found.push_back(node);
    });
    return found;
}
}

std::vector<pugi::xml_node> templateElements(const pugi::xml_document& voDocument)
{
    return templatesBelow<pugi::xml_node>(voDocument);
}

std::vector<TemplateNode> templateElements(const TemplateDocument& voDocument)
{
    return templatesBelow(voDocument.root());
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

template <class Node>
ControlSelectors selectorsOf(const Node& voControl)
{
    // An XPath attribute step takes the first attribute of the name, as attributesNamed
    // does, in one walk: the reader asks this of every control.
    ControlSelectors selectors;
    const auto [type, subType] = attributesNamed<"type", "subType">(voControl);
    if (type) {
        selectors.section = numberIsZero(type.value());
        selectors.leaf = !selectors.section;
        selectors.misplaced = !isNamed<"0">(type.value());
    }
    selectors.misplaced = selectors.misplaced || (subType && !isNamed<"0">(subType.value()));
    selectors.replaces = static_cast<bool>(elementFrom<"replaces">(voControl.first_child()));
    return selectors;
}

template <class Node>
QString nodeText(const Node& voNode)
{
    const Node node = voNode.first_child();
    auto isText = [](const Node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; };
    // Mostly one text and nothing beside it.
    if (node && !node.next_sibling() && isText(node))
        return Utf8Text::decode(node.value());
    QString text;
    forEachDescendant(voNode, [&](const Node& n) {
        if (isText(n))
            text += Utf8Text::decode(n.value());
    });
    return text;
}

// The two kinds of document the walks read.
template QString requiredAttribute(const pugi::xml_node&, const char*, const QString&);
template QString requiredAttribute(const TemplateNode&, const char*, const QString&);
template QString requiredText(const pugi::xml_attribute&, const QString&);
template QString requiredText(const TemplateAttribute&, const QString&);
template ControlSelectors selectorsOf(const pugi::xml_node&);
template ControlSelectors selectorsOf(const TemplateNode&);
template QString nodeText(const pugi::xml_node&);
template QString nodeText(const TemplateNode&);

} // namespace TemplateValues
