#include "DateText.h"

#include "OleDate.h"

#include <QRegularExpression>

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int runLength(const QString& s, qsizetype i)
{
    int n = 1;
    while (i + n < s.size() && s[i + n] == s[i])
        ++n;
    return n;
}

int monthFromName(const QString& word, const RegionalSettings& settings)
{
    const auto find = [&](const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(word, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    };
    if (int m = find(settings.monthNames))
        return m;
    if (int m = find(settings.monthShortNames))
        return m;
    static const QStringList english = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                        QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                        QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                        QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    if (word.size() >= 3)
        for (int i = 0; i < english.size(); ++i)
            if (word.left(3).compare(english[i], Qt::CaseInsensitive) == 0 &&
                QStringLiteral("january february march april may june july august september october november december")
                    .split(QLatin1Char(' '))[i]
                    .startsWith(word.toLower()))
                return i + 1;
    return 0;
}

int fullYear(int year, int digits)
{
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<QDate> dateOf(int y, int m, int d)
{
    const QDate date(y, m, d);
    if (!date.isValid() || y < 100 || y > 9999)
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString& text, const RegionalSettings& settings)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([A-Za-z.]+)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString designator = m.captured(4);
    if (m.captured(2).isEmpty() && designator.isEmpty())
        return std::nullopt; // a bare number is no time
    if (!designator.isEmpty()) {
        const QString d = designator.toUpper().remove(QLatin1Char('.'));
        const bool pm = d == QLatin1String("PM") || d == QLatin1String("P") ||
                        d.compare(settings.pmDesignator, Qt::CaseInsensitive) == 0;
        const bool am = d == QLatin1String("AM") || d == QLatin1String("A") ||
                        d.compare(settings.amDesignator, Qt::CaseInsensitive) == 0;
        if ((!pm && !am) || h > 12)
            return std::nullopt;
        if (pm && h < 12)
            h += 12;
        if (am && h == 12)
            h = 0;
    }
    const QTime t(h, min, sec);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDate> parseNumericDate(const QStringList& parts, const RegionalSettings& settings)
{
    QList<int> n;
    for (const QString& p : parts)
        n << p.toInt();
    if (parts.size() == 3) {
        if (parts[0].size() >= 3) // ISO and other year-first texts
            return dateOf(n[0], n[1], n[2]);
        using Order = RegionalSettings::DateOrder;
        QList<Order> orders{settings.dateOrder(), Order::DayMonthYear, Order::MonthDayYear};
        for (Order o : orders) {
            std::optional<QDate> d;
            if (o == Order::DayMonthYear)
                d = dateOf(fullYear(n[2], parts[2].size()), n[1], n[0]);
            else if (o == Order::MonthDayYear)
                d = dateOf(fullYear(n[2], parts[2].size()), n[0], n[1]);
            else
                d = dateOf(fullYear(n[0], parts[0].size()), n[1], n[2]);
            if (d)
                return d;
        }
        return std::nullopt;
    }
    if (parts.size() == 2) { // day and month of this year
        const int year = QDate::currentDate().year();
        if (settings.dateOrder() == RegionalSettings::DateOrder::DayMonthYear) {
            if (auto d = dateOf(year, n[1], n[0]))
                return d;
            return dateOf(year, n[0], n[1]);
        }
        if (auto d = dateOf(year, n[0], n[1]))
            return d;
        return dateOf(year, n[1], n[0]);
    }
    return std::nullopt;
}

std::optional<QDate> parseDate(const QString& text, const RegionalSettings& settings)
{
    // Numbers with the usual separators.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})([/.\\-])(\\d{1,2})(?:\\2(\\d{1,4}))?$"));
    QString t = text;
    if (!settings.dateSeparator.isEmpty() && settings.dateSeparator != QLatin1String("/") &&
        settings.dateSeparator != QLatin1String(".") && settings.dateSeparator != QLatin1String("-"))
        t.replace(settings.dateSeparator, QStringLiteral("/"));
    QRegularExpressionMatch m = numeric.match(t);
    if (m.hasMatch()) {
        QStringList parts{m.captured(1), m.captured(3)};
        if (!m.captured(4).isEmpty())
            parts << m.captured(4);
        return parseNumericDate(parts, settings);
    }
    // Month names: "15 January 2024", "January 15, 2024", "15-Jan-24"; without a year
    // ("15 January", "Jan 15") the day and month are of this year, as numeric ones are.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[\\s\\-/.]+([^\\d\\s,\\-/.]+)(?:[\\s\\-/.,]+(\\d{1,4}))?$"));
    static const QRegularExpression monthFirst(QStringLiteral("^([^\\d\\s,\\-/.]+)[\\s\\-/.]+(\\d{1,2})(?:[\\s,\\-/.]+(\\d{1,4}))?$"));
    const auto yearOf = [](const QString& digits) {
        return digits.isEmpty() ? QDate::currentDate().year() : fullYear(digits.toInt(), digits.size());
    };
    m = dayFirst.match(t);
    if (m.hasMatch()) {
        const int month = monthFromName(m.captured(2), settings);
        if (month == 0)
            return std::nullopt;
        return dateOf(yearOf(m.captured(3)), month, m.captured(1).toInt());
    }
    m = monthFirst.match(t);
    if (m.hasMatch()) {
        const int month = monthFromName(m.captured(1), settings);
        if (month == 0)
            return std::nullopt;
        return dateOf(yearOf(m.captured(3)), month, m.captured(2).toInt());
    }
    return std::nullopt;
}

} // namespace

QString DateText::format(double ole, const RegionalSettings& settings)
{
    const QDate date = OleDate::toDate(ole);
    const QTime time = OleDate::toTime(ole);
    const bool hasDate = OleDate::hasDate(ole);
    const bool hasTime = OleDate::hasTime(ole);
    if (hasDate && !hasTime)
        return formatPicture(settings.shortDatePattern, date, time, settings);
    if (!hasDate)
        return formatPicture(settings.longTimePattern, date, time, settings);
    return formatPicture(settings.shortDatePattern, date, time, settings) + QLatin1Char(' ') +
           formatPicture(settings.longTimePattern, date, time, settings);
}

QString DateText::formatPicture(const QString& picture, const QDate& date, const QTime& time,
                                const RegionalSettings& settings)
{
    const bool twelveHour = picture.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const int n = runLength(picture, i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = picture.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < picture.size() &&
            picture[i + 1].toUpper() == QLatin1Char('P')) {
            QString d = time.hour() < 12 ? settings.amDesignator : settings.pmDesignator;
            out += c == QLatin1Char('a') ? d.toLower() : d;
            i += 2;
            continue;
        }
        switch (c.unicode()) {
        case 'd':
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += twoDigits(date.day());
            else if (n == 3) out += settings.dayShortNames.value(date.dayOfWeek() % 7);
            else out += settings.dayNames.value(date.dayOfWeek() % 7);
            break;
        case 'M':
            if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += twoDigits(date.month());
            else if (n == 3) out += settings.monthShortNames.value(date.month() - 1);
            else out += settings.monthNames.value(date.month() - 1);
            break;
        case 'y':
            if (n <= 2) out += twoDigits(date.year() % 100);
            else out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
        case 'H': {
            int h = time.hour();
            if (twelveHour || c == QLatin1Char('h')) {
                if (twelveHour) {
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
            }
            out += n >= 2 ? twoDigits(h) : QString::number(h);
            break;
        }
        case 'm':
            out += n >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            break;
        case 's':
            out += n >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            break;
        default:
            out += QString(n, c);
            break;
        }
        i += n;
    }
    return out;
}

std::optional<double> DateText::parse(const QString& text, const RegionalSettings& settings)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return std::nullopt;
    if (auto time = parseTime(t, settings))
        return OleDate::fromDateTime(QDate(1899, 12, 30), *time);
    if (auto date = parseDate(t, settings))
        return OleDate::fromDateTime(*date, QTime(0, 0));
    // A date and a time: try each split at a blank, the time taking the tail.
    for (qsizetype i = t.indexOf(QLatin1Char(' ')); i > 0; i = t.indexOf(QLatin1Char(' '), i + 1)) {
        const auto date = parseDate(t.left(i), settings);
        if (!date)
            continue;
        if (const auto time = parseTime(t.mid(i + 1), settings))
            return OleDate::fromDateTime(*date, *time);
    }
    return std::nullopt;
}
