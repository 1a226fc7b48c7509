#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

// Writes XML text in one pass into one buffer, byte for byte as pugixml saves a document in
// raw form and UTF-8: the same escapes, an element without content closed as "<name/>", and
// a value ending at its first NUL, as pugixml stores it. Unlike pugixml it leaves out the
// characters XML 1.0 does not hold (XmlText), so that every file reads in a strict reader,
// with the spaces that leaving them out would put at an end of the value, and writes a
// carriage return in element text as a reference, which a reader keeps.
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
        char* out = closedStartTag(room(N + 1));
        *out = '<';
        std::memcpy(out + 1, vsName, N - 1);
        m_at = out + N;
    }
    void endEmptyElement() { put("/>", 2); }
    // Only between startElement (or startEmptyElement) and the element's first child or text.
    template <qsizetype N>
    void attribute(const char (&vsName)[N], QStringView vsValue)
    {
        plainAttribute(vsName, vsValue.size() * widestUnit, [&](char* out) { return escapedValue(out, vsValue); });
    }
    // As attribute, for a text that many elements share, whose characters stay where they
    // are and unchanged while the writer lives: escaped once and found again by its place.
    template <qsizetype N>
    void sharedAttribute(const char (&vsName)[N], const QString& vsValue)
    {
        SharedText* slot = sharedSlot(vsValue);
        if (slot && slot->holds(vsValue)) {
            // The whole slot is copied, a move of fixed size; only its text counts.
            char* out = attributeStart(room(N + 3 + SharedText::capacity), vsName);
            std::memcpy(out, slot->escaped, SharedText::capacity);
            out[slot->escapedSize] = '"';
            m_at = out + slot->escapedSize + 1;
            return;
        }
        plainAttribute(vsName, vsValue.size() * widestUnit, [&](char* out) {
            const qsizetype written = escapedValue(out, vsValue);
            if (slot)
                slot->keep(vsValue, out, written);
            return written;
        });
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
        plainAttribute(vsName, vsAscii.size(), [&](char* out) {
            std::memcpy(out, vsAscii.data(), size_t(vsAscii.size()));
            return vsAscii.size();
        });
    }
    // As plainAttribute, for a value that vWrite formats in place: handed room for
    // vMaxBytes, it answers how many it wrote.
    template <qsizetype N, class Write>
    void plainAttribute(const char (&vsName)[N], qsizetype vMaxBytes, Write&& vWrite)
    {
        char* out = attributeStart(room(N + 3 + vMaxBytes), vsName);
        out += vWrite(out);
        *out = '"';
        m_at = out + 1;
    }
    // What decides every byte of a repeated element, made by the caller.
    struct ElementKey {
        quint64 words[3];
        bool operator==(const ElementKey&) const = default;
    };
    // An element of attributes only that many elements repeat byte for byte, known by vKey:
    // vWrite writes it, from startEmptyElement to endEmptyElement, when the writer does not
    // hold its bytes from an element of the same key written before, else they are copied.
    template <class Write>
    void repeatedElement(const ElementKey& vKey, Write&& vWrite)
    {
        RepeatedSet& set = m_repeated[repeatedSet(vKey)];
        for (int way = 0; way < 2; ++way) {
            const RepeatedElement& slot = set.ways[way];
            if (slot.length && slot.key == vKey) {
                set.older = 1 - way;
                // The whole slot is copied, a move of fixed size; only its element counts.
                char* out = closedStartTag(room(1 + RepeatedElement::capacity));
                std::memcpy(out, slot.bytes, RepeatedElement::capacity);
                m_at = out + slot.length;
                return;
            }
        }
        m_at = closedStartTag(room(1));
        const qsizetype from = position();
        vWrite();
        if (set.ways[set.older].keep(vKey, m_data + from, position() - from))
            set.older = 1 - set.older;
    }
    void text(QStringView vsValue);
    void endElement();

    // Where the next byte goes: a position to patch later with replace.
    qsizetype position() const { return m_at - m_data; }
    // Replaces vLength bytes at vPosition with vsBytes.
    void replace(qsizetype vPosition, qsizetype vLength, const QByteArray& vsBytes);
    // The text written so far.
    QByteArrayView bytes() const { return QByteArrayView(m_data, m_at - m_data); }
    // Drops the text written so far, which the caller has taken: the document goes on where
    // it stood, and positions taken before no longer hold.
    void forget() { m_at = m_data; }
    // As forget, for a caller that keeps the text: it is handed over in its own buffer, and
    // the writer goes on in voNext (a buffer handed over before, or an empty one).
    QByteArray takeText(QByteArray voNext);

private:
    struct Name {
        const char* text;
        qsizetype length;
    };
    enum Context { AttributeValue, ElementText };
    // The longest form of one UTF-16 unit: "&quot;"; a unit of UTF-8 takes at most 3 bytes.
    static constexpr qsizetype widestUnit = 6;
    // Each public call takes room once for all it may write, then writes at its own cursor,
    // which stays out of memory until the call ends: these helpers take and answer it.
    // ' name="' at vOut: the value follows.
    template <qsizetype N>
    static char* attributeStart(char* vOut, const char (&vsName)[N])
    {
        *vOut = ' ';
        std::memcpy(vOut + 1, vsName, N - 1);
        vOut[N] = '=';
        vOut[N + 1] = '"';
        return vOut + N + 2;
    }
    // The '>' of a start tag left open, where one is: one byte of room.
    char* closedStartTag(char* vOut)
    {
        if (!m_startTagOpen)
            return vOut;
        m_startTagOpen = false;
        *vOut = '>';
        return vOut + 1;
    }
    // The value escaped for the context at vOut, which has room for widestUnit bytes a unit;
    // without the spaces that characters left out leave at an end. The end of what was written.
    static char* escaped(char* vOut, QStringView vsValue, Context vContext);
    // The value's units escaped or left out, each for itself.
    static char* escapedUnits(char* vOut, QStringView vsValue, Context vContext);
    // An attribute's value escaped at vOut; the bytes written.
    static qsizetype escapedValue(char* vOut, QStringView vsValue)
    {
        return vsValue.isEmpty() ? 0 : escaped(vOut, vsValue, AttributeValue) - vOut;
    }
    // Where the next vBytes go, growing the buffer when they do not fit.
    char* room(qsizetype vBytes)
    {
        if (m_limit - m_at < vBytes)
            grow(vBytes);
        return m_at;
    }
    void grow(qsizetype vBytes);
    void put(const char* vsText, qsizetype vLength)
    {
        char* out = room(vLength);
        std::memcpy(out, vsText, size_t(vLength));
        m_at = out + vLength;
    }

    // Its size is the capacity; the bytes up to m_at are written.
    QByteArray m_buffer;
    char* m_data = nullptr;
    char* m_at = nullptr;
    char* m_limit = nullptr;
    std::vector<Name> m_open;
    // The escaped shared texts by the place of their characters, in slots probed from a
    // hash of the place; a text that finds no free slot near it, or whose escaped form is
    // longer than a slot holds, is escaped each time.
    struct SharedText {
        // Property ids, the shared texts, are short.
        static constexpr qsizetype capacity = 32;
        const QChar* units = nullptr;
        qsizetype size = 0;
        qsizetype escapedSize = 0;
        char escaped[capacity] = {};
        bool holds(const QString& vsText) const { return units == vsText.constData() && size == vsText.size(); }
        void keep(const QString& vsText, const char* vsEscaped, qsizetype vLength)
        {
            if (vLength > capacity)
                return;
            units = vsText.constData();
            size = vsText.size();
            escapedSize = vLength;
            std::memcpy(escaped, vsEscaped, size_t(vLength));
        }
    };
    // The slot that holds the text's place, else a free one near it, else nullptr.
    SharedText* sharedSlot(const QString& vsValue);
    std::array<SharedText, 64> m_shared;
    // The bytes of repeated elements in sets of two, one set for each hash of the key: a
    // key that finds neither takes the place of the one used longer ago.
    struct RepeatedElement {
        // Room for an element of a property with a short id and value.
        static constexpr qsizetype capacity = 80;
        ElementKey key{};
        qsizetype length = 0; // 0: none kept
        char bytes[capacity] = {};
        bool keep(const ElementKey& vKey, const char* vsBytes, qsizetype vLength)
        {
            if (vLength > capacity)
                return false;
            key = vKey;
            length = vLength;
            std::memcpy(bytes, vsBytes, size_t(vLength));
            return true;
        }
    };
    struct RepeatedSet {
        RepeatedElement ways[2];
        int older = 0;
    };
    static size_t repeatedSet(const ElementKey& vKey)
    {
        const quint64 mixed = (vKey.words[0] ^ (vKey.words[1] * 0x9E3779B97F4A7C15ull) ^ vKey.words[2]) * 0xBF58476D1CE4E5B9ull;
        return size_t(mixed >> (64 - std::countr_zero(RepeatedSets)));
    }
    static constexpr size_t RepeatedSets = 64; // a power of two
    std::array<RepeatedSet, RepeatedSets> m_repeated;
    // The innermost element has neither children nor text yet: its start tag is not closed.
    bool m_startTagOpen = false;
};
