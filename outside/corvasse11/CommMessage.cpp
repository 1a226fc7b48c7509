#include "CommMessage.h"

#include "LocalTime.h"

#include <pugixml.hpp>

#include <sstream>

namespace {
const char* utf8(const QString& s, QByteArray& keep)
{
    keep = s.toUtf8();
    return keep.constData();
}

// The XML form holds any text but a NUL (its strings end there) and an unpaired
// surrogate (UTF-8 has no form for one).
bool carriedAsText(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isNull())
            return false;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// A field the XML form cannot hold as text goes, instead, as base64 of its UTF-16 code
// units (little-endian) in the attribute name + "64".
void putField(pugi::xml_node& node, const char* name, const QString& value)
{
    QByteArray b;
    if (carriedAsText(value)) {
        node.append_attribute(name) = utf8(value, b);
        return;
    }
    QByteArray units;
    units.reserve(value.size() * 2);
    for (const QChar c : value)
        units.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    node.append_attribute((std::string(name) + "64").c_str()) = units.toBase64().constData();
}

QString getField(const pugi::xml_node& node, const char* name)
{
    const pugi::xml_attribute encoded = node.attribute((std::string(name) + "64").c_str());
    if (!encoded)
        return QString::fromUtf8(node.attribute(name).value());
    const QByteArray units = QByteArray::fromBase64(encoded.value());
    QString value;
    value.reserve(units.size() / 2);
    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
        value.append(QChar(char16_t(uchar(units[i]) | uchar(units[i + 1]) << 8)));
    return value;
}
}

QString CommMessage::toXml() const
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("message");
    QByteArray b;
    node.append_attribute("key") = utf8(m_key, b);
    putField(node, "origin", Origin);
    putField(node, "phone", Phone);
    node.append_attribute("deliveryDate") = utf8(DeliveryDate.toString(Qt::ISODateWithMs), b);
    node.append_attribute("logIfSuccessful") = LogIfSuccessful ? "1" : "0";
    node.append_attribute("stamp") = utf8(m_stamp, b);
    if (m_failed)
        node.append_attribute("failed") = "1";
    if (carriedAsText(Text))
        node.text() = utf8(Text, b);
    else
        putField(node, "text", Text);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

bool CommMessage::loadFromXml(const QString& xml)
{
    pugi::xml_document doc;
    const QByteArray bytes = xml.toUtf8();
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), XmlParseFlags))
        return false;
    const pugi::xml_node node = doc.document_element();
    if (std::string_view(node.name()) != "message")
        return false;
    auto attr = [&](const char* name) { return QString::fromUtf8(node.attribute(name).value()); };
    m_key = attr("key");
    Origin = getField(node, "origin");
    Phone = getField(node, "phone");
    DeliveryDate = LocalTime::fromIsoText(attr("deliveryDate"));
    LogIfSuccessful = attr("logIfSuccessful") == QLatin1String("1");
    m_stamp = attr("stamp");
    m_failed = attr("failed") == QLatin1String("1");
    Text = node.attribute("text64") ? getField(node, "text") : QString::fromUtf8(node.text().get());
    return true;
}
