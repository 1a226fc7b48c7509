#include "XmlText.h"

namespace {
bool isHeldUnit(char16_t c)
{
    return c >= 0x20 ? c < 0xFFFE : c == u'\t' || c == u'\n' || c == u'\r';
}

// The units of the character at i that XML 1.0 holds: 2 for a surrogate pair, 1 for a
// held unit, 0 for a unit it does not hold (a control, U+FFFE, U+FFFF, a lone surrogate).
qsizetype heldUnitsAt(QStringView vsText, qsizetype i)
{
    const QChar c = vsText[i];
    if (!c.isSurrogate())
        return isHeldUnit(c.unicode()) ? 1 : 0;
    return c.isHighSurrogate() && i + 1 < vsText.size() && vsText[i + 1].isLowSurrogate() ? 2 : 0;
}
}

bool XmlText::holdsAll(QStringView vsText)
{
    for (qsizetype i = 0; i < vsText.size();) {
        const qsizetype units = heldUnitsAt(vsText, i);
        if (units == 0)
            return false;
        i += units;
    }
    return true;
}

QString XmlText::withoutUnheld(QStringView vsText)
{
    QString held;
    held.reserve(vsText.size());
    for (qsizetype i = 0; i < vsText.size();) {
        const qsizetype units = heldUnitsAt(vsText, i);
        held.append(vsText.mid(i, units));
        i += units == 0 ? 1 : units;
    }
    return held;
}
