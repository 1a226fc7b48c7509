#include "Probe.h"

#include "RaisedError.h"

#include <QList>

#include <cstdio>
#include <unistd.h>

namespace {
QList<Probe*>& liveProbes()
{
    static QList<Probe*> probes;
    return probes;
}
} // namespace

Probe::Probe()
{
    liveProbes().append(this);
    using P = Param;
    defineMethod(QStringLiteral("Add"), {P(QStringLiteral("a"), VarType::Long), P(QStringLiteral("b"), VarType::Long, true, Variant(10))},
                 [](VariantList& a) { return Variant(a[0].toLong() + a[1].toLong()); });
    defineMethod(QStringLiteral("Echo"), {P(QStringLiteral("v"), VarType::Variant, true)},
                 [](VariantList& a) { return a[0]; });
    defineMethod(QStringLiteral("Repeat"), {P(QStringLiteral("text"), VarType::String), P(QStringLiteral("count"), VarType::Long)},
                 [](VariantList& a) { return Variant(a[0].toString().repeated(a[1].toLong())); });
    defineMethod(QStringLiteral("Fail"), {P(QStringLiteral("n"), VarType::Long)}, [](VariantList& a) -> Variant {
        throw RaisedError(interfaceError(a[0].toLong()), QStringLiteral("Probe.Fail()"),
                          QStringLiteral("Failure %1").arg(a[0].toLong()));
    });
    defineMethod(QStringLiteral("Swap"),
                 {P(QStringLiteral("a"), VarType::Long, false, {}, true), P(QStringLiteral("b"), VarType::Variant, false, {}, true),
                  P(QStringLiteral("c"), VarType::Long)},
                 [](VariantList& a) {
                     std::swap(a[0], a[1]);
                     a[2] = Variant(0); // by value: the caller's stays as it was
                     return Variant(true);
                 });
    defineMethod(QStringLiteral("Shout"), {P(QStringLiteral("count"), VarType::Long)}, [this](VariantList& a) {
        for (qint32 i = 1; i <= a[0].toLong(); ++i)
            raiseEvent(QStringLiteral("Tick"), {Variant(i)});
        return Variant(QStringLiteral("done"));
    });
    defineMethod(QStringLiteral("Init"), {}, [this](VariantList&) {
        m_fields.clear();
        raiseEvent(QStringLiteral("Before"), {});
        raiseEvent(QStringLiteral("NeedFields"), {}, EventDelivery::Wait);
        return Variant(m_fields.join(QLatin1Char(',')));
    });
    defineMethod(QStringLiteral("AddField"), {P(QStringLiteral("name"), VarType::String)}, [this](VariantList& a) {
        m_fields << a[0].toString();
        raiseEvent(QStringLiteral("FieldAdded"), {a[0]});
        return Variant(true);
    });
    defineMethod(QStringLiteral("Broadcast"), {P(QStringLiteral("text"), VarType::String)}, [](VariantList& a) {
        const QList<Probe*> probes = liveProbes();
        for (Probe* p : probes)
            p->raiseEvent(QStringLiteral("Message"), {a[0]});
        return Variant();
    });
    defineMethod(QStringLiteral("Noise"), {}, [](VariantList&) {
        std::fputs("stray output\n", stdout);
        std::fflush(stdout);
        return Variant();
    });
    defineProperty(QStringLiteral("Name"), [this] { return Variant(m_name); },
                   [this](const Variant& v) { m_name = v.toString(); });
    defineProperty(QStringLiteral("LiveObjects"), [] { return Variant(qint32(liveProbes().size())); });
    defineProperty(QStringLiteral("Pid"), [] { return Variant(qint32(::getpid())); });
}

Probe::~Probe()
{
    liveProbes().removeAll(this);
}
