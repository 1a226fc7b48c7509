#include "Dispatch.h"

#include "RaisedError.h"

#include <algorithm>
#include <atomic>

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

qsizetype Dispatch::findFoldedMemberIndex(const QString& foldedName) const
{
    return m_index.value(foldedName, -1);
}

quint64 Dispatch::nextDefinitionStamp()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

QStringList Dispatch::memberNames() const
{
    QStringList names;
    for (const Member& m : m_members)
        names << m.name;
    return names;
}

namespace {

// Rethrows the error in flight, naming source (if any) when it names none.
[[noreturn]] void rethrowNaming(const QString& source)
{
    try {
        throw;
    } catch (RaisedError& e) {
        if (e.source.isEmpty() && !source.isEmpty())
            e.source = source;
        throw;
    }
}

void bind(const QList<Dispatch::Param>& params, VariantList& args)
{
    const qsizetype given = args.size();
    if (given > params.size())
        throw RaisedError::vb(VbError::WrongNumberOfArguments);
    if (args.capacity() < params.size())
        args.reserve(params.size());
    Variant* a = args.data(); // one detach for the whole list
    for (qsizetype i = 0; i < given; ++i) {
        const Dispatch::Param& p = params[i];
        if (a[i].isEmpty() && p.optional)
            a[i] = p.defaultValue;
        // A value of the parameter's type stays as it is: no copy.
        else if (p.type != VarType::Variant && a[i].type() != p.type)
            a[i] = a[i].changeType(p.type);
    }
    for (qsizetype i = given; i < params.size(); ++i) {
        if (!params[i].optional)
            throw RaisedError::vb(VbError::WrongNumberOfArguments);
        args.append(params[i].defaultValue);
    }
}

} // namespace

VariantList Dispatch::bindArguments(const Member& member, VariantList args)
{
    bindArgumentsInPlace(member, args);
    return args;
}

void Dispatch::bindArgumentsInPlace(const Member& member, VariantList& args)
{
    if (member.plainParams && args.size() == member.params.size())
        return;
    try {
        bind(member.params, args);
    } catch (...) {
        rethrowNaming(member.errorSource);
    }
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

Dispatch::Method Dispatch::namingErrors(Method call) const
{
    if (m_errorSource.isEmpty() || !call)
        return call;
    return [call = std::move(call), source = m_errorSource](VariantList& args) {
        try {
            return call(args);
        } catch (...) {
            rethrowNaming(source);
        }
    };
}

void Dispatch::defineMethod(const QString& name, QList<Param> params, Method call)
{
    m_definitionStamp = nextDefinitionStamp();
    const bool plain = std::all_of(params.cbegin(), params.cend(),
                                   [](const Param& p) { return !p.optional && p.type == VarType::Variant; });
    m_index.insert(name.toLower(), m_members.size());
    m_members.append(Member{name, std::move(params), namingErrors(std::move(call)), {}, false, m_errorSource, plain});
}

void Dispatch::defineProperty(const QString& name, std::function<Variant()> get, Setter put)
{
    m_definitionStamp = nextDefinitionStamp();
    Method call;
    if (get)
        call = [get = std::move(get)](VariantList&) { return get(); };
    m_index.insert(name.toLower(), m_members.size());
    m_members.append(Member{name, {}, namingErrors(std::move(call)), std::move(put), true, m_errorSource, true});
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
