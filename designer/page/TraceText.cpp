#include "TraceText.h"

#include "Variant.h"
#include "frmLog.h"

#include <QStringBuilder>

#include <algorithm>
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

bool addRowEntry(frmLog& voLog, QLatin1String vsLead, float vsngTop, float vsngHeight)
{
    WholeDigits top;
    WholeDigits height;
    const QLatin1String middle("Height=");
    if (!top.read(vsngTop) || !height.read(vsngHeight) || vsLead.size() > 64)
        return voLog.addEntry(vsLead % traceNumber(vsngTop) % middle % traceNumber(vsngHeight));
    char text[64 + 7 + 2 * sizeof WholeDigits::text];
    char* end = std::copy(vsLead.begin(), vsLead.end(), text);
    end = std::copy(top.text, top.text + top.size, end);
    end = std::copy(middle.begin(), middle.end(), end);
    end = std::copy(height.text, height.text + height.size, end);
    return voLog.addEntry(QLatin1StringView(text, end - text));
}
