#include "FieldText.h"

#include <algorithm>

namespace FieldText {

namespace {
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The text's lines as its line breaks end them, CR LF counting as one.
QStringList paragraphs(const QString& vsText)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < vsText.size(); ++i) {
        if (!isLineBreak(vsText.at(i)))
            continue;
        lines.append(vsText.mid(start, i - start));
        if (vsText.at(i) == QLatin1Char('\r') && i + 1 < vsText.size() && vsText.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(vsText.mid(start));
    return lines;
}

// One line of text, without line breaks, broken at blanks.
void breakAtBlanks(const QString& vsText, qint32 vColumns, QStringList& lines)
{
    const qsizetype first = lines.size();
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
    if (lines.size() == first)
        lines.append(QString());
}
}

QStringList breakIntoLines(const QString& vsText, qint32 vColumns)
{
    if (vColumns < 1)
        return {QString()};
    QStringList lines;
    for (const QString& paragraph : paragraphs(vsText))
        breakAtBlanks(paragraph, vColumns, lines);
    return lines;
}

QString firstLine(const QString& vsText)
{
    const auto end = std::find_if(vsText.cbegin(), vsText.cend(), isLineBreak);
    return vsText.left(end - vsText.cbegin());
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
