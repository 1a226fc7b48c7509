#include "XmlTextWriter.h"

#include "XmlText.h"

#include <algorithm>

namespace {
// The longest form of one UTF-16 unit: "&quot;"; a unit of UTF-8 takes at most 3 bytes.
constexpr qsizetype widestUnit = 6;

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
        table[1][int('\t')] = table[1][int('\n')] = table[1][int('\r')] = false;
    }
    constexpr const bool* operator[](int context) const { return table[context]; }
};
constexpr SpecialCharacters special;

// One ASCII character, escaped where pugixml escapes it: an attribute value escapes tab, line
// feed, carriage return and the double quote, element text keeps the three and escapes ">".
// The other control characters are left out: XML 1.0 holds them in no form, and a strict
// reader refuses a file with one even as a reference. Returns the end of what was written.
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
        if (c >= 32 || (!inAttribute && (c == '\t' || c == '\n' || c == '\r')))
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
}

XmlTextWriter::XmlTextWriter(qsizetype vReserve)
{
    m_buffer.resize(std::max<qsizetype>(vReserve, 4096));
    m_data = m_buffer.data();
}

void XmlTextWriter::grow(qsizetype vBytes)
{
    m_buffer.resize(std::max(m_buffer.size() * 2, m_used + vBytes));
    m_data = m_buffer.data();
}

void XmlTextWriter::declaration()
{
    put("<?xml version=\"1.0\"?>", 21);
}

void XmlTextWriter::text(QStringView vsValue)
{
    closeStartTag();
    escaped(vsValue, ElementText);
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
    m_used += name.length + 3;
}

void XmlTextWriter::escaped(QStringView vsValue, Context vContext)
{
    // Nearly every value is short ASCII (numbers, ids, True and False): written straight
    // from the UTF-16 units; the rest of a value from its first other unit on goes through
    // Qt's UTF-8 conversion, as it did before.
    const char16_t* units = vsValue.utf16();
    const qsizetype n = vsValue.size();
    char* const start = room(n * widestUnit);
    char* out = start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c >= 0x80) {
            m_used += out - start;
            QStringView tail(units + i, n - i);
            if (const qsizetype nul = tail.indexOf(QChar(0)); nul >= 0)
                tail.truncate(nul);
            // Unpaired surrogates, U+FFFE and U+FFFF are left out as the control characters are.
            const QByteArray rest = XmlText::holdsAll(tail) ? tail.toUtf8() : XmlText::withoutUnheld(tail).toUtf8();
            escapedUtf8(rest.constData(), rest.constData() + rest.size(), vContext);
            return;
        }
        if (!special[vContext][c]) {
            *out++ = char(c);
            continue;
        }
        if (c == 0)
            break;
        out = vContext == AttributeValue ? putAscii<true>(out, uchar(c)) : putAscii<false>(out, uchar(c));
    }
    m_used += out - start;
}

void XmlTextWriter::escapedUtf8(const char* vsBegin, const char* vsEnd, Context vContext)
{
    char* const start = room((vsEnd - vsBegin) * widestUnit);
    char* out = start;
    for (const char* p = vsBegin; p != vsEnd && *p; ++p) {
        const auto c = uchar(*p);
        if (c >= 0x80)
            *out++ = char(c);
        else
            out = vContext == AttributeValue ? putAscii<true>(out, c) : putAscii<false>(out, c);
    }
    m_used += out - start;
}

void XmlTextWriter::replace(qsizetype vPosition, qsizetype vLength, const QByteArray& vsBytes)
{
    const qsizetype grow = vsBytes.size() - vLength;
    room(std::max<qsizetype>(grow, 0));
    char* at = m_data + vPosition;
    std::memmove(at + vsBytes.size(), at + vLength, size_t(m_used - vPosition - vLength));
    std::memcpy(at, vsBytes.constData(), size_t(vsBytes.size()));
    m_used += grow;
}
