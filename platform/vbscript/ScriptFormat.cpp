#include "ScriptFormat.h"

#include "DateText.h"
#include "OleDate.h"
#include "RaisedError.h"
#include "RegionalSettings.h"
#include "ScriptBuiltins.h"
#include "ScriptCalendar.h"
#include "ScriptPatterns.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

using ScriptPatterns::Kind;

template <class F>
auto attempt(F f) -> std::optional<decltype(f())>
{
    try {
        return f();
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

// The number a value stands for, if any: texts under the regional settings.
std::optional<double> numberOf(const Variant& v)
{
    if (v.isNumeric() || v.isEmpty())
        return ScriptFormat::shownNumber(v);
    if (v.isString())
        return attempt([&] { return v.toDouble(); });
    return std::nullopt;
}

// The date a value stands for, if any: a text that reads as no date but as a number is
// the date of that number, as a number itself would be ("39697.11" is 9/6/2008 02:38).
std::optional<double> dateOf(const Variant& v)
{
    if (!v.isString() && !v.isNumeric() && !v.isEmpty())
        return std::nullopt;
    if (const auto ole = attempt([&] { return v.toDate(); }))
        return ole;
    if (!v.isString())
        return std::nullopt;
    const auto number = attempt([&] { return v.toDouble(); });
    return number ? attempt([&] { return Variant(*number).toDate(); }) : std::nullopt;
}

QString plainText(const Variant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// FormatNumber's digits, without the sign; negative tells whether a sign is due.
struct Digits {
    QString body;
    bool negative;
};

Digits digitsOf(double value, int digits, int leadingDigit, int groupDigits)
{
    QString pattern = groupDigits == 0 ? QString() : QStringLiteral("#,##");
    // Without a leading digit only a fraction goes bare (".50"); a number shown without
    // decimals keeps its units digit, so zero still reads "0".
    pattern += leadingDigit == 0 && digits > 0 ? QLatin1Char('#') : QLatin1Char('0');
    if (digits > 0)
        pattern += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    const QString body = ScriptPatterns::number(value, pattern, false);
    // Unlike Format, these functions drop the sign of a number that rounds to zero.
    const bool shownNonZero = std::any_of(body.cbegin(), body.cend(),
                                          [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    return {body, value < 0 && shownNonZero};
}

QString signedText(const QString& body, bool negative, int bracketsForNegative)
{
    if (!negative)
        return body;
    return bracketsForNegative == -1 ? QLatin1Char('(') + body + QLatin1Char(')') : QLatin1Char('-') + body;
}

QString namedDate(const QString& key, double ole)
{
    const RegionalSettings& rs = RegionalSettings::current();
    const QDate date = OleDate::toDate(ole);
    const QTime time = OleDate::toTime(ole);
    if (key == QLatin1String("general date"))
        return DateText::format(ole, rs);
    if (key == QLatin1String("long date"))
        return DateText::formatPicture(rs.longDatePattern, date, time, rs);
    if (key == QLatin1String("medium date"))
        return DateText::formatPicture(rs.mediumDatePattern, date, time, rs);
    if (key == QLatin1String("short date"))
        return DateText::formatPicture(rs.shortDatePattern, date, time, rs);
    if (key == QLatin1String("long time"))
        return DateText::formatPicture(rs.longTimePattern, date, time, rs);
    if (key == QLatin1String("medium time"))
        return ScriptPatterns::date(ole, QStringLiteral("hh:nn AMPM"), 1, 1);
    return DateText::formatPicture(rs.shortTimePattern, date, time, rs);
}

// A named format, or nothing when the name is none of them.
std::optional<Variant> named(const Variant& value, const QString& name)
{
    static const QStringList numberNames = {
        QStringLiteral("general number"), QStringLiteral("currency"), QStringLiteral("fixed"),
        QStringLiteral("standard"), QStringLiteral("percent"), QStringLiteral("scientific"),
        QStringLiteral("yes/no"), QStringLiteral("true/false"), QStringLiteral("on/off")};
    static const QStringList dateNames = {
        QStringLiteral("general date"), QStringLiteral("long date"), QStringLiteral("medium date"),
        QStringLiteral("short date"), QStringLiteral("long time"), QStringLiteral("medium time"),
        QStringLiteral("short time")};
    // Names hold letters, blanks and "/" only: patterns with digit placeholders are no names.
    if (name.contains(QLatin1Char('0')) || name.contains(QLatin1Char('#')))
        return std::nullopt;
    const QString key = name.trimmed().toLower();
    const bool isNumberName = numberNames.contains(key);
    if (!isNumberName && !dateNames.contains(key))
        return std::nullopt;
    if (value.isNull())
        return value;
    if (!isNumberName) {
        const auto ole = dateOf(value);
        return ole ? Variant(namedDate(key, *ole)) : Variant(plainText(value));
    }
    const auto number = numberOf(value);
    if (!number)
        return Variant(plainText(value));
    const double x = *number;
    if (key == QLatin1String("general number"))
        return Variant(Variant(x).toString());
    if (key == QLatin1String("currency"))
        return Variant(ScriptFormat::formatCurrency(x, -1, -2, -2, -2));
    if (key == QLatin1String("fixed"))
        return Variant(ScriptPatterns::number(x, QStringLiteral("0.00"), true));
    if (key == QLatin1String("standard"))
        return Variant(ScriptPatterns::number(x, QStringLiteral("#,##0.00"), true));
    if (key == QLatin1String("percent"))
        return Variant(ScriptPatterns::number(x, QStringLiteral("0.00%"), true));
    if (key == QLatin1String("scientific"))
        return Variant(ScriptPatterns::number(x, QStringLiteral("0.00E+00"), true));
    if (key == QLatin1String("yes/no"))
        return Variant(x != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (key == QLatin1String("true/false"))
        return Variant(x != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    return Variant(x != 0 ? QStringLiteral("On") : QStringLiteral("Off"));
}

struct Plan {
    QStringList sections;
    QList<Kind> kinds;
    // Compiled number sections, null for the others: no second lookup by section text.
    QList<std::shared_ptr<const ScriptPatterns::NumberLayout>> numbers;
};

// Templates format the same few patterns again and again.
const Plan& planOf(const QString& pattern)
{
    thread_local QHash<QString, Plan> cache;
    // A template repeats one pattern: the last one is compared first, without hashing.
    thread_local QString lastPattern;
    thread_local const Plan* lastPlan = nullptr;
    if (lastPlan && pattern == lastPattern)
        return *lastPlan;
    const auto it = cache.constFind(pattern);
    if (it != cache.cend()) {
        lastPattern = pattern;
        lastPlan = &*it;
        return *it;
    }
    Plan plan;
    plan.sections = ScriptPatterns::sections(pattern);
    for (const QString& s : plan.sections) {
        plan.kinds << ScriptPatterns::classify(s);
        plan.numbers << (plan.kinds.back() == Kind::Number ? ScriptPatterns::compileNumber(s) : nullptr);
    }
    // Long patterns come from hostile texts, not from templates: they are not kept.
    if (pattern.size() > 64) {
        thread_local Plan scratch;
        scratch = std::move(plan);
        return scratch;
    }
    if (cache.size() >= 256)
        cache.clear();
    // Inserting may move the plans: the remembered one is replaced right away.
    lastPattern = pattern;
    lastPlan = &*cache.insert(pattern, std::move(plan));
    return *lastPlan;
}

// A user pattern: the section by the sign of the number, then by the section's kind.
Variant userPattern(const Variant& value, const QString& pattern, int firstDay, int firstWeek)
{
    const Plan& plan = planOf(pattern);
    const QStringList& sections = plan.sections;
    const auto section = [&](int i) { return i < sections.size() ? sections[i] : QString(); };
    const auto kind = [&](int i) { return i < plan.kinds.size() ? plan.kinds[i] : Kind::Number; };
    if (value.isNull()) {
        if (sections.size() >= 4)
            return Variant(ScriptPatterns::literals(section(3)));
        if (kind(0) == Kind::Text && sections.size() >= 2)
            return Variant(ScriptPatterns::text(QString(), section(1)));
        return value;
    }
    if (kind(0) == Kind::Text) {
        const QString text = plainText(value);
        if (text.isEmpty() && sections.size() >= 2)
            return Variant(ScriptPatterns::text(text, section(1)));
        return Variant(ScriptPatterns::text(text, section(0)));
    }
    if (kind(0) == Kind::Date) {
        const auto ole = dateOf(value);
        if (!ole)
            return Variant(plainText(value));
        return Variant(ScriptPatterns::date(*ole, section(0), firstDay, firstWeek));
    }
    const auto number = numberOf(value);
    if (!number)
        return Variant(plainText(value));
    const double x = *number;
    int chosenIndex = 0;
    if (x < 0 && !section(1).isEmpty())
        chosenIndex = 1;
    else if (x == 0 && !section(2).isEmpty())
        chosenIndex = 2;
    const QString chosen = section(chosenIndex);
    const bool sign = chosenIndex == 0;
    switch (kind(chosenIndex)) {
    case Kind::Date: {
        const auto ole = attempt([&] { return Variant(x).toDate(); });
        return Variant(ole ? ScriptPatterns::date(*ole, chosen, firstDay, firstWeek) : plainText(value));
    }
    case Kind::Text: return Variant(ScriptPatterns::text(plainText(value), chosen));
    case Kind::Number: break;
    }
    if (chosenIndex < plan.numbers.size())
        return Variant(ScriptPatterns::number(x, *plan.numbers[chosenIndex], sign));
    return Variant(ScriptPatterns::number(x, chosen, sign));
}

} // namespace

QStringList ScriptPatterns::sections(const QString& pattern)
{
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() - 1 : end;
            current += pattern.mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            current += pattern.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

ScriptPatterns::Kind ScriptPatterns::classify(const QString& s)
{
    bool digits = false, text = false, date = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.toLower().unicode();
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (u == '0' || u == '#') {
            digits = true;
        } else if (u == '@' || u == '&' || u == '<' || u == '>' || u == '!') {
            text = true;
        } else if (u == 'd' || u == 'w' || u == 'm' || u == 'q' || u == 'y' || u == 'h' || u == 'n' ||
                   u == 's' || u == 'c' || u == 't' || u == 'a') {
            date = true;
        }
    }
    if (digits)
        return Kind::Number;
    if (text)
        return Kind::Text;
    return date ? Kind::Date : Kind::Number;
}

QString ScriptPatterns::literals(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out += s.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (s[i] == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                out += s[++i];
        } else {
            out += s[i];
        }
    }
    return out;
}

QString ScriptPatterns::text(const QString& value, const QString& s)
{
    struct Piece {
        bool placeholder;
        QChar fill; // '@' a blank, '&' nothing
        QString text;
    };
    QList<Piece> pieces;
    bool leftToRight = false;
    int caseMode = 0; // -1 lower, 1 upper
    int places = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            pieces.append({false, {}, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                pieces.append({false, {}, QString(s[++i])});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            pieces.append({true, c, {}});
            ++places;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            if (caseMode == 0) // the first of the two decides
                caseMode = c == QLatin1Char('<') ? -1 : 1;
        } else if (c == QLatin1Char('!')) {
            leftToRight = true;
        } else {
            pieces.append({false, {}, QString(c)});
        }
    }
    const QString t = caseMode == 0 ? value : ScriptFunctionSets::changedCase(value, caseMode > 0);
    QString out;
    if (places == 0) {
        for (const Piece& p : pieces)
            out += p.text;
        return out + t;
    }
    // Right to left by default: a short text is padded in front, so its last character goes
    // to the last placeholder; a long one fills the placeholders from its start and the
    // characters left over follow the whole pattern.
    const qsizetype shift = leftToRight ? 0 : qMin<qsizetype>(t.size() - places, 0);
    int placeholder = 0;
    for (const Piece& p : pieces) {
        if (!p.placeholder) {
            out += p.text;
            continue;
        }
        const qsizetype index = placeholder + shift;
        if (index >= 0 && index < t.size())
            out += t[index];
        else if (p.fill == QLatin1Char('@'))
            out += QLatin1Char(' ');
        if (leftToRight && placeholder == places - 1)
            out += t.mid(places);
        ++placeholder;
    }
    if (!leftToRight)
        out += t.mid(places);
    return out;
}

double ScriptFormat::shownNumber(const Variant& value)
{
    if (value.type() != VarType::Single)
        return value.toDouble();
    // A Single holds seven significant digits: the binary noise beyond them is no part of
    // the number its text shows (2.675, not 2.67499995231628).
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, double(value.toSingle()), std::chars_format::general, 7).ptr;
    double x = 0;
    std::from_chars(buffer, end, x);
    return x;
}

Variant ScriptFormat::format(const Variant& value, const QString& pattern, qint32 firstDayOfWeek,
                             qint32 firstWeekOfYear)
{
    const int firstDay = ScriptCalendar::firstDayOfWeek(firstDayOfWeek);
    const int firstWeek = ScriptCalendar::firstWeekOfYear(firstWeekOfYear);
    if (value.isObject() || value.isArray())
        throw RaisedError::vb(VbError::TypeMismatch);
    if (pattern.isEmpty())
        return value.isNull() ? value : Variant(value.toString());
    if (const auto n = named(value, pattern))
        return *n;
    return userPattern(value, pattern, firstDay, firstWeek);
}

QString ScriptFormat::formatNumber(double value, int digits, int leadingDigit, int bracketsForNegative,
                                   int groupDigits)
{
    const Digits d = digitsOf(value, digits < 0 ? 2 : digits, leadingDigit, groupDigits);
    return signedText(d.body, d.negative, bracketsForNegative);
}

QString ScriptFormat::formatCurrency(double value, int digits, int leadingDigit, int bracketsForNegative,
                                     int groupDigits)
{
    const RegionalSettings& rs = RegionalSettings::current();
    const Digits d = digitsOf(value, digits < 0 ? rs.currencyDigits : digits, leadingDigit, groupDigits);
    const QString gap = rs.currencySpace ? QStringLiteral(" ") : QString();
    const QString body = rs.currencySymbolFirst ? rs.currencySymbol + gap + d.body : d.body + gap + rs.currencySymbol;
    return signedText(body, d.negative, bracketsForNegative);
}

QString ScriptFormat::formatPercent(double value, int digits, int leadingDigit, int bracketsForNegative,
                                    int groupDigits)
{
    const Digits d = digitsOf(value * 100.0, digits < 0 ? 2 : digits, leadingDigit, groupDigits);
    return signedText(d.body + QLatin1Char('%'), d.negative, bracketsForNegative);
}

QString ScriptFormat::formatDateTime(double ole, int namedFormat)
{
    static const char* const names[] = {"general date", "long date", "short date", "long time", "short time"};
    return namedDate(QLatin1String(names[qBound(0, namedFormat, 4)]), ole);
}
