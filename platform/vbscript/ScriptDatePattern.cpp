#include "ScriptPatterns.h"

#include "DateText.h"
#include "OleDate.h"
#include "RegionalSettings.h"
#include "ScriptCalendar.h"

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

qsizetype runOf(const QString& s, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n].toLower() == s[i].toLower())
        ++n;
    return n;
}

bool startsAt(const QString& s, qsizetype i, QLatin1String word)
{
    return QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The twelve-hour designators of a section, when it has one: AM/PM, A/P or AMPM.
bool hasDesignator(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? s.size() : end;
        } else if (s[i] == QLatin1Char('\\')) {
            ++i;
        } else if (startsAt(s, i, QLatin1String("am/pm")) || startsAt(s, i, QLatin1String("a/p")) ||
                   startsAt(s, i, QLatin1String("ampm"))) {
            return true;
        }
    }
    return false;
}

} // namespace

QString ScriptPatterns::date(double ole, const QString& s, int firstDay, int firstWeek)
{
    const RegionalSettings& rs = RegionalSettings::current();
    const QDate d = OleDate::toDate(ole);
    const QTime t = OleDate::toTime(ole);
    const bool twelveHour = hasDesignator(s);
    const bool pm = t.hour() >= 12;
    QString out;
    bool afterHour = false; // m right after h means minutes
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out += s.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                out += s[i + 1];
            i += 2;
            continue;
        }
        if (startsAt(s, i, QLatin1String("am/pm"))) {
            out += pm ? s.mid(i + 3, 2) : s.mid(i, 2);
            i += 5;
            continue;
        }
        if (startsAt(s, i, QLatin1String("a/p"))) {
            out += pm ? s.mid(i + 2, 1) : s.mid(i, 1);
            i += 3;
            continue;
        }
        if (startsAt(s, i, QLatin1String("ampm"))) {
            out += pm ? rs.pmDesignator : rs.amDesignator;
            i += 4;
            continue;
        }
        const qsizetype n = runOf(s, i);
        bool token = true;
        switch (lower.unicode()) {
        case 'c': out += DateText::format(ole, rs); i += 1; continue;
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += twoDigits(d.day());
            else if (n == 3) out += rs.dayShortNames.value(d.dayOfWeek() % 7);
            else if (n == 4) out += rs.dayNames.value(d.dayOfWeek() % 7);
            else if (n == 5) out += DateText::formatPicture(rs.shortDatePattern, d, t, rs);
            else out += DateText::formatPicture(rs.longDatePattern, d, t, rs);
            break;
        case 'w':
            if (n == 1) out += QString::number(ScriptCalendar::weekday(d, firstDay));
            else out += QString::number(ScriptCalendar::weekOfYear(d, firstDay, firstWeek));
            break;
        case 'm':
            if (n <= 2 && afterHour) out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += twoDigits(d.month());
            else if (n == 3) out += rs.monthShortNames.value(d.month() - 1);
            else out += rs.monthNames.value(d.month() - 1);
            break;
        case 'q': out += QString::number((d.month() - 1) / 3 + 1); i += 1; afterHour = false; continue;
        case 'y': {
            // yy and yyyy are the year's tokens, y the day of the year: yyy reads yy then y.
            const qsizetype taken = n >= 4 ? 4 : qMin<qsizetype>(n, 2);
            if (taken == 1) out += QString::number(d.dayOfYear());
            else if (taken == 2) out += twoDigits(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += taken;
            afterHour = false;
            continue;
        }
        case 'h': {
            int h = t.hour();
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : twoDigits(h);
            i += qMin<qsizetype>(n, 2);
            afterHour = true;
            continue;
        }
        case 'n': out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute()); break;
        case 's': out += n == 1 ? QString::number(t.second()) : twoDigits(t.second()); break;
        case 't':
            if (n >= 5) {
                out += DateText::formatPicture(rs.longTimePattern, d, t, rs);
                i += 5;
                afterHour = false;
                continue;
            }
            token = false;
            break;
        case '/': out += rs.dateSeparator; i += 1; continue;
        case ':': out += rs.timeSeparator; i += 1; continue;
        default: token = false; break;
        }
        if (!token) {
            out += c;
            i += 1;
            continue;
        }
        afterHour = false;
        i += n;
    }
    return out;
}
