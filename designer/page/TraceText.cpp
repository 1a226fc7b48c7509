#include "TraceText.h"

#include "Variant.h"

#include <QStringBuilder>

#include <charconv>
#include <cmath>

namespace {
// A whole number under a million, as Variant writes it: its digits alone.
struct WholeDigits {
    char text[8];
    qsizetype size = 0;

    bool read(float value)
    {
        if (!(std::abs(value) < 1e6f) || value != std::trunc(value))
            return false;
        size = std::to_chars(text, text + sizeof text, static_cast<qint32>(value)).ptr - text;
        return true;
    }
    QLatin1String view() const { return QLatin1String(text, size); }
};
} // namespace

QString traceNumber(float value)
{
    return Variant(value).toString();
}

QString traceNumber(qint32 value)
{
    return QString::number(value);
}

QString traceRow(QLatin1String vsLead, float vsngTop, float vsngHeight)
{
    WholeDigits top;
    WholeDigits height;
    if (top.read(vsngTop) && height.read(vsngHeight))
        return vsLead % top.view() % QLatin1String("Height=") % height.view();
    return vsLead % traceNumber(vsngTop) % QLatin1String("Height=") % traceNumber(vsngHeight);
}
