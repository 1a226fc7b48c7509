#include "CommMessage.h"

#include <pugixml.hpp>

#include <sstream>

namespace {
const char* utf8(const QString& s, QByteArray& keep)
{
    keep = s.toUtf8();
    return keep.constData();
}
}

QString CommMessage::toXml() const
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("message");
    QByteArray b;
    node.append_attribute("key") = utf8(m_key, b);
    node.append_attribute("origin") = utf8(Origin, b);
    node.append_attribute("phone") = utf8(Phone, b);
    node.append_attribute("deliveryDate") = utf8(DeliveryDate.toString(Qt::ISODateWithMs), b);
    node.append_attribute("logIfSuccessful") = LogIfSuccessful ? "1" : "0";
    node.append_attribute("stamp") = utf8(m_stamp, b);
    if (m_failed)
        node.append_attribute("failed") = "1";
    node.text() = utf8(Text, b);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

bool CommMessage::loadFromXml(const QString& xml)
{
    pugi::xml_document doc;
    const QByteArray bytes = xml.toUtf8();
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return false;
    const pugi::xml_node node = doc.document_element();
    if (std::string_view(node.name()) != "message")
        return false;
    auto attr = [&](const char* name) { return QString::fromUtf8(node.attribute(name).value()); };
    m_key = attr("key");
    Origin = attr("origin");
    Phone = attr("phone");
    DeliveryDate = QDateTime::fromString(attr("deliveryDate"), Qt::ISODateWithMs);
    LogIfSuccessful = attr("logIfSuccessful") == QLatin1String("1");
    m_stamp = attr("stamp");
    m_failed = attr("failed") == QLatin1String("1");
    Text = QString::fromUtf8(node.text().get());
    return true;
}
