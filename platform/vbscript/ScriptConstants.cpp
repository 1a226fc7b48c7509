#include "ScriptConstants.h"

#include <QHash>

namespace {
QHash<QString, Variant> makeTable()
{
    QHash<QString, Variant> t;
    const auto text = [&t](const char* name, const QString& value) {
        t.insert(QString::fromLatin1(name).toLower(), Variant(value));
    };
    const auto number = [&t](const char* name, qint32 value) {
        t.insert(QString::fromLatin1(name).toLower(), Variant(value));
    };

    text("vbCr", QStringLiteral("\r"));
    text("vbLf", QStringLiteral("\n"));
    text("vbCrLf", QStringLiteral("\r\n"));
    text("vbNewLine", QStringLiteral("\r\n"));
    text("vbTab", QStringLiteral("\t"));
    text("vbFormFeed", QStringLiteral("\f"));
    text("vbVerticalTab", QStringLiteral("\v"));
    text("vbNullChar", QString(QChar(0)));
    text("vbNullString", QString());

    number("vbBlack", 0x000000);
    number("vbRed", 0x0000FF);
    number("vbGreen", 0x00FF00);
    number("vbYellow", 0x00FFFF);
    number("vbBlue", 0xFF0000);
    number("vbMagenta", 0xFF00FF);
    number("vbCyan", 0xFFFF00);
    number("vbWhite", 0xFFFFFF);

    number("vbBinaryCompare", 0);
    number("vbTextCompare", 1);

    number("vbUseSystemDayOfWeek", 0);
    const char* const days[] = {"vbSunday",   "vbMonday", "vbTuesday", "vbWednesday",
                                "vbThursday", "vbFriday", "vbSaturday"};
    for (qint32 i = 0; i < 7; ++i)
        number(days[i], i + 1);
    number("vbUseSystem", 0);
    number("vbFirstJan1", 1);
    number("vbFirstFourDays", 2);
    number("vbFirstFullWeek", 3);

    number("vbGeneralDate", 0);
    number("vbLongDate", 1);
    number("vbShortDate", 2);
    number("vbLongTime", 3);
    number("vbShortTime", 4);

    number("vbUseDefault", -2);
    number("vbTrue", -1);
    number("vbFalse", 0);

    const std::pair<const char*, qint32> types[] = {
        {"vbEmpty", 0},    {"vbNull", 1},        {"vbInteger", 2}, {"vbLong", 3},    {"vbSingle", 4}, {"vbDouble", 5},
        {"vbCurrency", 6}, {"vbDate", 7},        {"vbString", 8},  {"vbObject", 9},  {"vbError", 10}, {"vbBoolean", 11},
        {"vbVariant", 12}, {"vbDataObject", 13}, {"vbByte", 17},   {"vbArray", 8192}};
    for (const auto& [name, value] : types)
        number(name, value);

    number("vbObjectError", qint32(0x80040000));
    return t;
}
} // namespace

const Variant* ScriptConstants::find(const QString& foldedName)
{
    // Every name of the table starts with "vb": the many names that do not skip the hashing.
    if (foldedName.size() < 2 || foldedName[0] != QLatin1Char('v') || foldedName[1] != QLatin1Char('b'))
        return nullptr;
    static const QHash<QString, Variant> table = makeTable();
    const auto it = table.constFind(foldedName);
    return it == table.cend() ? nullptr : &*it;
}
