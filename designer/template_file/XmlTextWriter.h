#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

// Writes XML text in one pass into one buffer, byte for byte as pugixml saves a document in
// raw form and UTF-8: the same escapes, an element without content closed as "<name/>", and
// a value ending at its first NUL, as pugixml stores it. Unlike pugixml it leaves out the
// characters XML 1.0 does not hold (XmlText), so that every file reads in a strict reader.
// Element and attribute names are literals, written as given.
class XmlTextWriter {
public:
    // vReserve: the expected size, so that the buffer seldom grows.
    explicit XmlTextWriter(qsizetype vReserve = 0);

    // <?xml version="1.0"?>
    void declaration();
    // Names are literals: their length is known where they are written.
    template <qsizetype N>
    void startElement(const char (&vsName)[N])
    {
        startEmptyElement(vsName);
        m_open.push_back(Name{vsName, N - 1});
        m_startTagOpen = true;
    }
    // An element of attributes only (a leaf of known shape, as most are): its attributes
    // follow, then endEmptyElement. It takes no place among the open elements.
    template <qsizetype N>
    void startEmptyElement(const char (&vsName)[N])
    {
        closeStartTag();
        char* out = room(N);
        *out = '<';
        std::memcpy(out + 1, vsName, N - 1);
        m_used += N;
    }
    void endEmptyElement() { put("/>", 2); }
    // Only between startElement (or startEmptyElement) and the element's first child or text.
    template <qsizetype N>
    void attribute(const char (&vsName)[N], QStringView vsValue)
    {
        attributeStart(vsName);
        if (!vsValue.isEmpty())
            escaped(vsValue, AttributeValue);
        put("\"", 1);
    }
    // As attribute, for a text that many elements share, whose characters stay where they
    // are and unchanged while the writer lives: escaped once and found again by its place.
    template <qsizetype N>
    void sharedAttribute(const char (&vsName)[N], const QString& vsValue)
    {
        attributeStart(vsName);
        sharedValue(vsValue);
        put("\"", 1);
    }
    template <qsizetype N>
    void attribute(const char (&vsName)[N], qint64 vlValue)
    {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, vlValue).ptr;
        plainAttribute(vsName, QByteArrayView(digits, end - digits));
    }
    // For ASCII text without markup or control characters (numbers, True and False):
    // written as it is.
    template <qsizetype N>
    void plainAttribute(const char (&vsName)[N], QByteArrayView vsAscii)
    {
        attributeStart(vsName);
        char* out = room(vsAscii.size() + 1);
        std::memcpy(out, vsAscii.data(), size_t(vsAscii.size()));
        out[vsAscii.size()] = '"';
        m_used += vsAscii.size() + 1;
    }
    // As plainAttribute, for a value that vWrite formats in place: handed room for
    // vMaxBytes, it answers how many it wrote.
    template <qsizetype N, class Write>
    void plainAttribute(const char (&vsName)[N], qsizetype vMaxBytes, Write&& vWrite)
    {
        attributeStart(vsName);
        char* out = room(vMaxBytes + 1);
        const qsizetype length = vWrite(out);
        out[length] = '"';
        m_used += length + 1;
    }
    void text(QStringView vsValue);
    void endElement();

    // Where the next byte goes: a position to patch later with replace.
    qsizetype position() const { return m_used; }
    // Replaces vLength bytes at vPosition with vsBytes.
    void replace(qsizetype vPosition, qsizetype vLength, const QByteArray& vsBytes);
    // The text written so far.
    QByteArrayView bytes() const { return QByteArrayView(m_buffer.constData(), m_used); }
    // Drops the text written so far, which the caller has taken: the document goes on where
    // it stood, and positions taken before no longer hold.
    void forget() { m_used = 0; }

private:
    struct Name {
        const char* text;
        qsizetype length;
    };
    enum Context { AttributeValue, ElementText };
    // ' name="': the value follows.
    template <qsizetype N>
    void attributeStart(const char (&vsName)[N])
    {
        char* out = room(N + 2);
        *out = ' ';
        std::memcpy(out + 1, vsName, N - 1);
        out[N] = '=';
        out[N + 1] = '"';
        m_used += N + 2;
    }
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
    void closeStartTag()
    {
        if (!m_startTagOpen)
            return;
        put(">", 1);
        m_startTagOpen = false;
    }
    void escaped(QStringView vsValue, Context vContext);
    void sharedValue(const QString& vsValue);
    void escapedUtf8(const char* vsBegin, const char* vsEnd, Context vContext);

    // Its size is the capacity; m_used bytes of it are written.
    QByteArray m_buffer;
    char* m_data = nullptr;
    qsizetype m_used = 0;
    std::vector<Name> m_open;
    // The escaped shared texts by the place of their characters, in slots probed from a
    // hash of the place; a text that finds no free slot near it is escaped each time.
    struct SharedText {
        const QChar* units = nullptr;
        qsizetype size = 0;
        QByteArray escaped;
    };
    std::array<SharedText, 64> m_shared;
    // The innermost element has neither children nor text yet: its start tag is not closed.
    bool m_startTagOpen = false;
};
