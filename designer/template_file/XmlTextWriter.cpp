#include "XmlTextWriter.h"

#include "XmlText.h"

#include <algorithm>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The ASCII characters that putAscii changes, and NUL, by context.
struct SpecialCharacters {
    bool table[2][128] = {};
    constexpr SpecialCharacters()
    {
        for (int context = 0; context < 2; ++context) {
            for (int c = 0; c < 32; ++c)
                table[context][c] = true;
            table[context][int('&')] = table[context][int('<')] = true;
        }
        table[0][int('"')] = true;
        table[1][int('>')] = true;
        table[1][int('\t')] = table[1][int('\n')] = false;
    }
    constexpr const bool* operator[](int context) const { return table[context]; }
};
constexpr SpecialCharacters special;

// One ASCII character, escaped where pugixml escapes it: an attribute value escapes tab, line
// feed, carriage return and the double quote, element text keeps tab and line feed and
// escapes ">". Element text also escapes the carriage return, where pugixml keeps it: a
// reader makes a line feed of one as it stands. The other control characters are left out:
// XML 1.0 holds them in no form, and a strict reader refuses a file with one even as a
// reference. Returns the end of what was written.
template <bool inAttribute>
char* putAscii(char* vOut, unsigned char c)
{
    const auto put = [&](const char* text, size_t length) {
        std::memcpy(vOut, text, length);
        return vOut + length;
    };
    switch (c) {
    case '&': return put("&amp;", 5);
    case '<': return put("&lt;", 4);
    case '>':
        if (inAttribute)
            break;
        return put("&gt;", 4);
    case '"':
        if (!inAttribute)
            break;
        return put("&quot;", 6);
    default:
        if (c >= 32 || (!inAttribute && (c == '\t' || c == '\n')))
            break;
        if (c != '\t' && c != '\n' && c != '\r')
            return vOut;
        *vOut++ = '&';
        *vOut++ = '#';
        *vOut++ = char('0' + c / 10);
        *vOut++ = char('0' + c % 10);
        *vOut++ = ';';
        return vOut;
    }
    *vOut++ = char(c);
    return vOut;
}

// Writes the bytes of the eight units at vUnits to vOut and answers how many of them lead
// the block plain: ASCII, neither a control character nor one the context escapes. The
// bytes past those are the caller's to overwrite; vOut has room for eight.
int plainBlock(const char16_t* vUnits, char* vOut, bool vInAttribute)
{
#if defined(__SSE2__)
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vUnits));
    // Units of 0x80 to 0x7FFF pack to a byte with its top bit set, units of 0x8000 and up
    // to 0: either compares below 32 as a signed byte, as the control characters do.
    const __m128i bytes = _mm_packus_epi16(units, units);
    const __m128i third = _mm_set1_epi8(vInAttribute ? '"' : '>');
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(32)), _mm_cmpeq_epi8(bytes, third)),
                                       _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(vOut), bytes);
    const int mask = _mm_movemask_epi8(stops) & 0xFF;
    return mask ? std::countr_zero(unsigned(mask)) : 8;
#else
    (void)vUnits;
    (void)vOut;
    (void)vInAttribute;
    return 0;
#endif
}
}

XmlTextWriter::XmlTextWriter(qsizetype vReserve)
{
    m_buffer.resize(std::max<qsizetype>(vReserve, 4096));
    m_data = m_at = m_buffer.data();
    m_limit = m_data + m_buffer.size();
}

void XmlTextWriter::grow(qsizetype vBytes)
{
    const qsizetype used = m_at - m_data;
    m_buffer.resize(std::max(m_buffer.size() * 2, used + vBytes));
    m_data = m_buffer.data();
    m_at = m_data + used;
    m_limit = m_data + m_buffer.size();
}

QByteArray XmlTextWriter::takeText(QByteArray voNext)
{
    const qsizetype used = m_at - m_data;
    const qsizetype capacity = m_buffer.size();
    QByteArray text = std::exchange(m_buffer, std::move(voNext));
    // Within its room: a buffer that comes back is used again without a new allocation.
    text.truncate(used);
    m_buffer.resize(capacity);
    m_data = m_at = m_buffer.data();
    m_limit = m_data + m_buffer.size();
    return text;
}

void XmlTextWriter::declaration()
{
    put("<?xml version=\"1.0\"?>", 21);
}

void XmlTextWriter::text(QStringView vsValue)
{
    m_at = escaped(closedStartTag(room(1 + vsValue.size() * widestUnit)), vsValue, ElementText);
}

void XmlTextWriter::endElement()
{
    const Name name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        put("/>", 2);
        m_startTagOpen = false;
        return;
    }
    char* out = room(name.length + 3);
    *out++ = '<';
    *out++ = '/';
    std::memcpy(out, name.text, size_t(name.length));
    out[name.length] = '>';
    m_at = out + name.length + 1;
}

char* XmlTextWriter::escaped(char* vOut, QStringView vsValue, Context vContext)
{
    char* out = escapedUnits(vOut, vsValue, vContext);
    // A space is written only for a space, and no escape begins or ends with one: where the
    // text written begins or ends with a space the value does not, the units beyond it were
    // left out (or cut at a NUL). Those spaces go too, as a reader that trims would drop
    // them, so that the value reads back the same each time it is saved.
    if (out > vOut && out[-1] == ' ' && vsValue.back() != u' ') {
        while (out > vOut && out[-1] == ' ')
            --out;
    }
    if (out > vOut && *vOut == ' ' && vsValue.front() != u' ') {
        const char* from = vOut;
        while (from < out && *from == ' ')
            ++from;
        std::memmove(vOut, from, size_t(out - from));
        out -= from - vOut;
    }
    return out;
}

char* XmlTextWriter::escapedUnits(char* vOut, QStringView vsValue, Context vContext)
{
    // Nearly every value is short ASCII (numbers, ids, True and False): written straight
    // from the UTF-16 units; the rest of a value from its first other unit on goes through
    // Qt's UTF-8 conversion, as it did before.
    const char16_t* units = vsValue.utf16();
    const qsizetype n = vsValue.size();
    char* out = vOut;
    qsizetype i = 0;
    // Most values are shorter than a block: their units go into one, NUL after them, which
    // stops it where the value ends. (One unit alone takes the way of the rest: the room
    // of two units and more holds the block's eight bytes.)
    if (n >= 2 && n < 8) {
        char16_t block[8] = {};
        // Two copies of fixed size that overlap, both within the value.
        if (n >= 4) {
            std::memcpy(block, units, 8);
            std::memcpy(block + n - 4, units + n - 4, 8);
        } else {
            std::memcpy(block, units, 4);
            std::memcpy(block + n - 2, units + n - 2, 4);
        }
        const int plain = plainBlock(block, out, vContext == AttributeValue);
        if (plain == n)
            return out + n;
        i = plain;
        out += plain;
    }
    // Eight units at a time while they are plain, then one at a time up to the next unit
    // that is escaped or left out.
    for (; i < n; ++i) {
        while (n - i >= 8) {
            const int plain = plainBlock(units + i, out, vContext == AttributeValue);
            i += plain;
            out += plain;
            if (plain < 8)
                break;
        }
        for (; i < n && units[i] < 0x80 && !special[vContext][units[i]]; ++i)
            *out++ = char(units[i]);
        if (i == n)
            break;
        const char16_t c = units[i];
        if (c >= 0x80) {
            QStringView tail(units + i, n - i);
            if (const qsizetype nul = tail.indexOf(QChar(0)); nul >= 0)
                tail.truncate(nul);
            // Unpaired surrogates, U+FFFE and U+FFFF are left out as the control characters are.
            // Fits the room of the units: a unit of the rest takes at most three bytes of
            // UTF-8, written as they are, or one of ASCII, escaped to at most widestUnit.
            const QByteArray rest = XmlText::holdsAll(tail) ? tail.toUtf8() : XmlText::withoutUnheld(tail).toUtf8();
            for (const char* p = rest.constData(); *p; ++p) {
                const auto b = uchar(*p);
                if (b >= 0x80)
                    *out++ = char(b);
                else
                    out = vContext == AttributeValue ? putAscii<true>(out, b) : putAscii<false>(out, b);
            }
            return out;
        }
        if (c == 0)
            break;
        out = vContext == AttributeValue ? putAscii<true>(out, uchar(c)) : putAscii<false>(out, uchar(c));
    }
    return out;
}

XmlTextWriter::SharedText* XmlTextWriter::sharedSlot(const QString& vsValue)
{
    // The top bits of a multiplicative hash of the place: neighbouring places spread.
    const size_t first = size_t((reinterpret_cast<quintptr>(vsValue.constData()) * 0x9E3779B97F4A7C15ull) >> 58);
    for (size_t probe = 0; probe < 4; ++probe) {
        SharedText& slot = m_shared[(first + probe) % m_shared.size()];
        // Texts are kept in the first free slot of their probes and never leave: none lies
        // past a free one.
        if (slot.holds(vsValue) || !slot.units)
            return &slot;
    }
    return nullptr;
}

void XmlTextWriter::replace(qsizetype vPosition, qsizetype vLength, const QByteArray& vsBytes)
{
    const qsizetype grow = vsBytes.size() - vLength;
    room(std::max<qsizetype>(grow, 0));
    char* at = m_data + vPosition;
    std::memmove(at + vsBytes.size(), at + vLength, size_t(m_at - at - vLength));
    std::memcpy(at, vsBytes.constData(), size_t(vsBytes.size()));
    m_at += grow;
}
