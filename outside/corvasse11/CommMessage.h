#pragma once

#include <QDateTime>
#include <QString>

#include <pugixml.hpp>

// One short message as the library queues, sends and logs it. Its XML form is one
// <message> element: the attributes key, origin, phone, deliveryDate (ISO 8601),
// logIfSuccessful (0/1), stamp and, for a message the manager gave up on, failed="1",
// and the text as the element's text. Every field reads back as it was written, line
// breaks as they are: a field holding a NUL or an unpaired surrogate, which XML text cannot
// hold, goes as origin64, phone64 or text64 instead (base64 of its UTF-16 code units,
// little-endian).
class CommMessage {
public:
    QString Origin;
    QString Phone;
    QString Text;
    QDateTime DeliveryDate;
    bool LogIfSuccessful = false;

    // Given by the manager when the message is queued.
    const QString& Key() const { return m_key; }
    // Set by CommGlobal::stampMessage; the manager takes only a message whose stamp
    // matches its fields.
    const QString& Stamp() const { return m_stamp; }
    // Set by the manager when it gave up sending the message.
    bool Failed() const { return m_failed; }

    // How the XML form is parsed, wherever it is read: line breaks stay as they are, since
    // CR LF is part of a message's text.
    static constexpr unsigned int XmlParseFlags = pugi::parse_default & ~pugi::parse_eol;

    QString toXml() const;
    // Fills the message from the XML of one queue child; false (message unchanged) when
    // the text is no <message> element.
    bool loadFromXml(const QString& xml);

private:
    friend class CommGlobal;
    friend class CommSMSManager;
    QString m_key;
    QString m_stamp;
    int m_attempts = 0;
    bool m_failed = false;
};
