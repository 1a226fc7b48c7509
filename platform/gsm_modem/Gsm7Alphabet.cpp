#include "Gsm7Alphabet.h"

#include <iterator>

namespace {
constexpr char escape = 0x1B;

// The default table by septet; the escape's place holds no character.
constexpr char16_t defaultTable[128] = {
    u'@',    u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',   u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',    u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u'\0',   u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',      u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',    u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',    u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',    u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'\u00A1', u'A',    u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',    u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',    u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',    u'Y',      u'Z',      u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',    u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',    u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',    u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',    u'y',      u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct Extension {
    char16_t character;
    char septet;
};
constexpr Extension extensionTable[] = {{u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
                                        {u'[', 0x3C},  {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'\u20AC', 0x65}};

// The default septet of c, -1 when it has none.
int defaultSeptet(QChar c)
{
    if (c.unicode() == 0)
        return -1; // the escape's place
    for (int s = 0; s < int(std::size(defaultTable)); ++s)
        if (defaultTable[s] == c.unicode())
            return s;
    return -1;
}

const Extension* extensionOf(QChar c)
{
    for (const Extension& e : extensionTable)
        if (e.character == c.unicode())
            return &e;
    return nullptr;
}
} // namespace

bool Gsm7Alphabet::holds(const QString& text)
{
    for (const QChar c : text)
        if (defaultSeptet(c) < 0 && !extensionOf(c))
            return false;
    return true;
}

bool Gsm7Alphabet::isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('`'))
            return false;
    return true;
}

int Gsm7Alphabet::septetsOf(QChar c)
{
    return extensionOf(c) ? 2 : 1;
}

int Gsm7Alphabet::septetsOf(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += septetsOf(c);
    return n;
}

QByteArray Gsm7Alphabet::septets(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const Extension* e = extensionOf(c)) {
            out += escape;
            out += e->septet;
        } else {
            out += char(defaultSeptet(c));
        }
    }
    return out;
}
