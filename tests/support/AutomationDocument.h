#pragma once

#include "Dispatch.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <string>

// The member and event tables of docs/automation.md as a host programmer reads them, for
// tests that hold them against what the servers' objects answer. A class's tables follow
// the headings "### `<ProgID>` members" and "### `<ProgID>` events"; each row names the
// member in its first cell and its parameters (or the event's arguments) in the second:
// "none", or "`name` Kind" entries separated by ";", a parameter the member takes by
// reference marked "by reference", a property written "property, write-only, Kind".
namespace AutomationDocument {

struct Param {
    QString name;
    QString kind;
    bool byRef = false;
};

struct Member {
    QString name;
    bool property = false;
    bool writeOnly = false;
    QList<Param> params;
};

// The kind names the document uses for the declared types.
inline QString kindOf(VarType type)
{
    switch (type) {
    case VarType::Variant: return QStringLiteral("any");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Array: return QStringLiteral("Array");
    default: return QStringLiteral("kind %1").arg(int(type));
    }
}

// The rows of the table under "### `<progId>` <what>" (members or events).
inline QList<Member> table(const QString& progId, const QString& what)
{
    QFile file(QStringLiteral(AUTOMATION_DOCUMENT));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString heading = QStringLiteral("### `%1` %2").arg(progId, what);
    qsizetype i = lines.indexOf(heading);
    if (i < 0)
        return {};
    while (++i < lines.size() && !lines[i].startsWith(QLatin1Char('|'))) {
    }
    static const QRegularExpression name(QStringLiteral("^`(\\w+)`$"));
    static const QRegularExpression param(QStringLiteral("^`(\\w+)` (\\w+)( by reference)?$"));
    QList<Member> rows;
    for (i += 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('|'));
        if (cells.size() < 4)
            return {};
        Member m;
        const auto named = name.match(cells[1].trimmed());
        m.name = named.hasMatch() ? named.captured(1) : cells[1].trimmed();
        const QString params = cells[2].trimmed();
        if (params.startsWith(QLatin1String("property"))) {
            m.property = true;
            m.writeOnly = params.contains(QLatin1String("write-only"));
        } else if (params != QLatin1String("none")) {
            for (const QString& entry : params.split(QLatin1Char(';'))) {
                const auto p = param.match(entry.trimmed());
                m.params.append(p.hasMatch() ? Param{p.captured(1), p.captured(2), p.hasCaptured(3)}
                                             : Param{entry.trimmed(), QStringLiteral("unreadable"), false});
            }
        }
        rows.append(m);
    }
    return rows;
}

// Where the documented members and the object's differ, one line each; empty when they agree.
inline std::string memberDifferences(const Dispatch& object, const QList<Member>& documented)
{
    QStringList differences;
    QStringList served = object.memberNames();
    for (const Member& d : documented) {
        const Dispatch::Member* m = object.findMember(d.name);
        if (!m || m->name != d.name) {
            differences << d.name + QStringLiteral(": documented, not served under that name");
            continue;
        }
        served.removeAll(d.name);
        if (m->isProperty != d.property || (d.property && (bool(m->call) == d.writeOnly || !m->put)))
            differences << d.name + QStringLiteral(": not the documented kind of member");
        if (m->params.size() != d.params.size()) {
            differences << d.name + QStringLiteral(": %1 parameters served, %2 documented").arg(m->params.size()).arg(d.params.size());
            continue;
        }
        for (qsizetype i = 0; i < d.params.size(); ++i) {
            const Dispatch::Param& p = m->params[i];
            const Param& dp = d.params[i];
            const auto text = [](const QString& name, const QString& kind, bool byRef) {
                return QLatin1Char('`') + name + QStringLiteral("` ") + kind + (byRef ? QStringLiteral(" by reference") : QString());
            };
            if (p.name != dp.name || kindOf(p.type) != dp.kind || p.byRef != dp.byRef || p.optional)
                differences << d.name + QStringLiteral(": parameter %1 is ").arg(i + 1) + text(p.name, kindOf(p.type), p.byRef)
                                   + (p.optional ? QStringLiteral(" optional") : QString()) + QStringLiteral(", documented ")
                                   + text(dp.name, dp.kind, dp.byRef);
        }
    }
    for (const QString& name : served)
        differences << name + QStringLiteral(": served, not documented");
    return differences.join(QLatin1Char('\n')).toStdString();
}

// Where the events heard (name and arguments) and the documented ones differ, one line each;
// empty when they agree.
inline std::string eventDifferences(const QMap<QString, VariantList>& heard, const QList<Member>& documented)
{
    QStringList differences;
    QStringList unheard = heard.keys();
    for (const Member& d : documented) {
        if (!heard.contains(d.name)) {
            differences << d.name + QStringLiteral(": documented, not heard");
            continue;
        }
        unheard.removeAll(d.name);
        const VariantList& args = heard.value(d.name);
        QStringList kinds, documentedKinds;
        for (const Variant& a : args)
            kinds << kindOf(a.type());
        for (const Param& p : d.params)
            documentedKinds << p.kind;
        if (kinds != documentedKinds)
            differences << QStringLiteral("%1: heard (%2), documented (%3)")
                               .arg(d.name, kinds.join(QStringLiteral(", ")), documentedKinds.join(QStringLiteral(", ")));
    }
    for (const QString& name : unheard)
        differences << name + QStringLiteral(": heard, not documented");
    return differences.join(QLatin1Char('\n')).toStdString();
}

} // namespace AutomationDocument
