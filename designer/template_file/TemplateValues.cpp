#include "TemplateValues.h"

#include "RaisedError.h"

#include <charconv>
#include <cmath>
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
    const pugi::xml_attribute attribute = voNode.attribute(vsName);
    if (!attribute)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, vsSource);
    return QString::fromUtf8(attribute.value());
}

pugi::xml_node elementFrom(pugi::xml_node voNode, const char* vsName)
{
    while (voNode && (voNode.type() != pugi::node_element || std::strcmp(voNode.name(), vsName) != 0))
        voNode = voNode.next_sibling();
    return voNode;
}

pugi::xml_node nextOnPath(const pugi::xml_node& voParent, const char* vsOuter, const char* vsInner,
                          const pugi::xml_node& voAfter)
{
    pugi::xml_node outer = voAfter ? voAfter.parent() : elementFrom(voParent.first_child(), vsOuter);
    pugi::xml_node inner = voAfter ? elementFrom(voAfter.next_sibling(), vsInner) : pugi::xml_node();
    if (!voAfter && outer)
        inner = elementFrom(outer.first_child(), vsInner);
    while (!inner && outer) {
        outer = elementFrom(outer.next_sibling(), vsOuter);
        if (outer)
            inner = elementFrom(outer.first_child(), vsInner);
    }
    return inner;
}

bool hasAttributes(const pugi::xml_node& voNode)
{
    return static_cast<bool>(voNode.first_attribute());
}

QString nodeText(const pugi::xml_node& voNode)
{
    // Walked without recursion: a file may nest elements deeply.
    QString text;
    pugi::xml_node node = voNode.first_child();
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
