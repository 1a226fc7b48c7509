#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

// Writes XML text in one pass into one buffer, byte for byte as pugixml saves a document in
// raw form and UTF-8: the same escapes, an element without content closed as "<name/>", and
// a value ending at its first NUL, as pugixml stores it. Element and attribute names are
// literals and are written as given.
class XmlTextWriter {
public:
    // vReserve: the expected size, so that the buffer seldom grows.
    explicit XmlTextWriter(qsizetype vReserve = 0);

    // <?xml version="1.0"?>
    void declaration();
    void startElement(const char* vsName);
    // Only between startElement and the element's first child or text.
    void attribute(const char* vsName, const QString& vsValue);
    void attribute(const char* vsName, qint64 vlValue);
    // For ASCII text without markup or control characters (numbers, True and False):
    // written as it is.
    void plainAttribute(const char* vsName, QByteArrayView vsAscii);
    void text(const QString& vsValue);
    void endElement();

    // Where the next byte goes: a position to patch later with replace.
    qsizetype position() const { return m_used; }
    // Replaces vLength bytes at vPosition with vsBytes.
    void replace(qsizetype vPosition, qsizetype vLength, const QByteArray& vsBytes);
    // The text written so far.
    QByteArrayView bytes() const { return QByteArrayView(m_buffer.constData(), m_used); }

private:
    enum Context { AttributeValue, ElementText };
    // Where the next vBytes go, growing the buffer when they do not fit.
    char* room(qsizetype vBytes)
    {
        if (m_used + vBytes > m_buffer.size())
            grow(vBytes);
        return m_data + m_used;
    }
    void grow(qsizetype vBytes);
    void put(const char* vsText, qsizetype vLength)
    {
        std::memcpy(room(vLength), vsText, size_t(vLength));
        m_used += vLength;
    }
    void closeStartTag();
    void escaped(const QString& vsValue, Context vContext);
    void escapedUtf8(const char* vsBegin, const char* vsEnd, Context vContext);

    // Its size is the capacity; m_used bytes of it are written.
    QByteArray m_buffer;
    char* m_data = nullptr;
    qsizetype m_used = 0;
    std::vector<const char*> m_open;
    // The innermost element has neither children nor text yet: its start tag is not closed.
    bool m_startTagOpen = false;
};
