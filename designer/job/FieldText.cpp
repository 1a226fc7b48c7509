#include "FieldText.h"

namespace FieldText {

QStringList breakIntoLines(const QString& vsText, qint32 vColumns)
{
    if (vColumns < 1)
        return {QString()};
    QStringList lines;
    qsizetype start = 0;
    const qsizetype length = vsText.size();
    while (start < length) {
        if (length - start <= vColumns) {
            lines.append(vsText.mid(start));
            break;
        }
        // The last blank that ends a line within the columns; none: the word is split.
        qsizetype cut = start + vColumns;
        qsizetype blank = cut;
        while (blank > start && vsText.at(blank) != QLatin1Char(' '))
            --blank;
        qsizetype next = cut;
        if (blank > start) {
            cut = blank;
            next = blank;
            while (cut > start && vsText.at(cut - 1) == QLatin1Char(' '))
                --cut;
        }
        lines.append(vsText.mid(start, cut - start));
        start = next;
        while (start < length && vsText.at(start) == QLatin1Char(' '))
            ++start;
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QString justify(const QString& vsText, qint32 vColumns, qint32 vJustification)
{
    const qsizetype columns = std::max<qsizetype>(0, vColumns);
    const QString text = vsText.left(columns);
    const qsizetype room = columns - text.size();
    if (room <= 0 || vJustification == JustifyLeft)
        return text;
    if (vJustification == JustifyRight)
        return QString(room, QLatin1Char(' ')) + text;
    if (vJustification == JustifyCentre)
        return QString(room / 2, QLatin1Char(' ')) + text;
    return text;
}

} // namespace FieldText
