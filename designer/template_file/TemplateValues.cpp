#include "TemplateValues.h"

#include "RaisedError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace TemplateValues {

namespace {
template <class T>
QString shortestFixed(T value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
}

QString singleText(float vsngValue)
{
    return shortestFixed(vsngValue);
}

QString valueText(const Variant& vvntValue)
{
    switch (vvntValue.type()) {
    case VarType::Boolean: return vvntValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer:
    case VarType::Long: return QString::number(vvntValue.toLong());
    case VarType::Single: return shortestFixed(vvntValue.toSingle());
    case VarType::Double: return shortestFixed(vvntValue.toDouble());
    default: return vvntValue.toString();
    }
}

void setAttribute(pugi::xml_node voNode, const char* vsName, const QString& vsValue)
{
    // Nearly every value is short ASCII (numbers, ids, True and False): those go in without
    // a UTF-8 copy on the heap. Both ways end the value at a NUL, as pugixml reads it.
    char ascii[128];
    const qsizetype n = vsValue.size();
    bool plain = n < qsizetype(sizeof ascii);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = vsValue[i].unicode();
        plain = c < 0x80;
        ascii[i] = char(c);
    }
    bool set = false;
    if (plain) {
        ascii[n] = '\0';
        set = voNode.append_attribute(vsName).set_value(ascii);
    } else {
        const QByteArray text = vsValue.toUtf8();
        set = voNode.append_attribute(vsName).set_value(text.constData());
    }
    if (!set)
        throw RaisedError::vb(VbError::OutOfMemory);
}

QString requiredAttribute(const pugi::xml_node& voNode, const char* vsName, const QString& vsSource)
{
    const pugi::xml_attribute attribute = voNode.attribute(vsName);
    if (!attribute)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, vsSource);
    return QString::fromUtf8(attribute.value());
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
