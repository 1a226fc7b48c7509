#include "Dispatch.h"

#include "RaisedError.h"

Dispatch::~Dispatch() = default;

Dispatch::EventSink::~EventSink() = default;

QString Dispatch::typeName() const
{
    return QStringLiteral("Object");
}

const Dispatch::Member* Dispatch::findMember(const QString& name) const
{
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.cend() ? nullptr : &m_members[*it];
}

const Dispatch::Member* Dispatch::findFoldedMember(const QString& foldedName) const
{
    const auto it = m_index.constFind(foldedName);
    return it == m_index.cend() ? nullptr : &m_members[*it];
}

QStringList Dispatch::memberNames() const
{
    QStringList names;
    for (const Member& m : m_members)
        names << m.name;
    return names;
}

VariantList Dispatch::bindArguments(const Member& member, VariantList args)
{
    if (args.size() > member.params.size())
        throw RaisedError::vb(VbError::WrongNumberOfArguments);
    args.reserve(member.params.size());
    for (qsizetype i = 0; i < member.params.size(); ++i) {
        const Param& p = member.params[i];
        if (i >= args.size()) {
            if (!p.optional)
                throw RaisedError::vb(VbError::WrongNumberOfArguments);
            args.append(p.defaultValue);
            continue;
        }
        if (args[i].isEmpty() && p.optional) {
            args[i] = p.defaultValue;
            continue;
        }
        // A value of the parameter's type stays as it is: no copy.
        if (p.type != VarType::Variant && args[i].type() != p.type)
            args[i] = args[i].changeType(p.type);
    }
    return args;
}

Variant Dispatch::invoke(const QString& name, VariantList args)
{
    const Member* m = findMember(name);
    if (!m || !m->call)
        throw RaisedError::vb(VbError::ObjectDoesNotSupport);
    VariantList bound = bindArguments(*m, std::move(args));
    return m->call(bound);
}

void Dispatch::put(const QString& name, const Variant& value)
{
    const Member* m = findMember(name);
    if (!m || !m->put)
        throw RaisedError::vb(VbError::ObjectDoesNotSupport);
    m->put(value);
}

void Dispatch::defineMethod(const QString& name, QList<Param> params, Method call)
{
    m_index.insert(name.toLower(), m_members.size());
    m_members.append(Member{name, std::move(params), std::move(call), {}, false});
}

void Dispatch::defineProperty(const QString& name, std::function<Variant()> get, Setter put)
{
    Method call;
    if (get)
        call = [get = std::move(get)](VariantList&) { return get(); };
    m_index.insert(name.toLower(), m_members.size());
    m_members.append(Member{name, {}, std::move(call), std::move(put), true});
}

void Dispatch::addEventSink(EventSink* sink)
{
    if (sink && !m_sinks.contains(sink))
        m_sinks.append(sink);
}

void Dispatch::removeEventSink(EventSink* sink)
{
    m_sinks.removeAll(sink);
}

void Dispatch::raiseEvent(const QString& name, const VariantList& args, EventDelivery delivery)
{
    const QList<EventSink*> sinks = m_sinks;
    for (EventSink* sink : sinks) {
        if (m_sinks.contains(sink))
            sink->dispatchEvent(*this, name, args, delivery == EventDelivery::Wait);
    }
}
