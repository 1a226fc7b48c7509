#include "Gsm7Alphabet.h"

namespace {
constexpr char escape = 0x1B;

// The extension table's septets of [\]^{|}~, in that order.
const QString extended = QStringLiteral("[\\]^{|}~");
constexpr char extendedSeptets[] = {0x3C, 0x2F, 0x3E, 0x14, 0x28, 0x40, 0x29, 0x3D};
} // namespace

bool Gsm7Alphabet::holds(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('`'))
            return false;
    return true;
}

int Gsm7Alphabet::septetsOf(QChar c)
{
    return extended.contains(c) ? 2 : 1;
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
        // The default table is ASCII but for these three and characters that holds() refuses.
        if (c == QLatin1Char('@'))
            out += char(0x00);
        else if (c == QLatin1Char('$'))
            out += char(0x02);
        else if (c == QLatin1Char('_'))
            out += char(0x11);
        else if (const qsizetype e = extended.indexOf(c); e >= 0) {
            out += escape;
            out += extendedSeptets[e];
        } else
            out += char(c.unicode());
    }
    return out;
}
