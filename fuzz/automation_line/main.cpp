// The automation server's side of one connection, fed any bytes as its input: every line it
// sends back is one JSON object, and the connection ends cleanly when its input does.
#include "FuzzSupport.h"

#include "ClassRegistry.h"
#include "Dispatch.h"
#include "LineChannel.h"
#include "RaisedError.h"
#include "ServerConnection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

#include <cstddef>
#include <cstdint>

namespace {
// A transport in memory: input is fed by hand, output collected where it outlives the
// channel, which the connection owns.
class MemoryChannel : public LineChannel {
public:
    explicit MemoryChannel(QByteArray& output) : LineChannel(nullptr), m_output(output) {}
    using LineChannel::feed;
    using LineChannel::transportEnded;

protected:
    void write(const QByteArray& bytes) override { m_output += bytes; }
    void closeTransport() override {}

private:
    QByteArray& m_output;
};

// What a served object offers: results, typed and optional arguments, by-reference
// arguments, a property and a raised error.
class Probe : public Dispatch {
public:
    Probe()
    {
        defineMethod(QStringLiteral("Echo"), {{QStringLiteral("v")}}, [](VariantList& a) { return a[0]; });
        defineMethod(QStringLiteral("Add"),
                     {{QStringLiteral("a"), VarType::Long}, {QStringLiteral("b"), VarType::Long, true, Variant(qint32(1))}},
                     [](VariantList& a) { return Variant(qint32(qint64(a[0].toLong()) + a[1].toLong())); });
        defineMethod(QStringLiteral("Swap"),
                     {{QStringLiteral("a"), VarType::Variant, false, {}, true},
                      {QStringLiteral("b"), VarType::Variant, false, {}, true}},
                     [](VariantList& a) {
                         std::swap(a[0], a[1]);
                         return Variant();
                     });
        defineMethod(QStringLiteral("Fail"), {}, [](VariantList&) -> Variant {
            throw RaisedError(interfaceError(1), QStringLiteral("Probe"), QStringLiteral("asked to fail"));
        });
        defineProperty(QStringLiteral("Name"), [this] { return Variant(m_name); },
                       [this](const Variant& v) { m_name = v.toString(); });
    }
    QString typeName() const override { return QStringLiteral("Probe"); }

private:
    QString m_name = QStringLiteral("probe");
};

const ClassRegistry& registry()
{
    static const ClassRegistry classes = [] {
        ClassRegistry r;
        r.add({QStringLiteral("Verno.FuzzProbe"), QStringLiteral("{0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}"),
               Instancing::MultiUse, [] { return std::make_shared<Probe>(); }});
        return r;
    }();
    return classes;
}

void settle()
{
    for (int i = 0; i < 64; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray output;
    auto owned = std::make_unique<MemoryChannel>(output);
    QPointer<MemoryChannel> channel = owned.get();
    QPointer<ServerConnection> connection = new ServerConnection(std::move(owned), registry(), Instancing::MultiUse);
    // The input arrives in two pieces, so a line may straddle them. An over-long line
    // closes the channel, and the connection then ends.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.isEmpty() ? 0 : qsizetype(uchar(input[0])) % (input.size() + 1);
    for (const QByteArray& piece : {input.left(cut), input.mid(cut)}) {
        if (!channel || !channel->isOpen())
            break;
        channel->feed(piece);
        settle();
    }
    if (channel && channel->isOpen() && !connection)
        FuzzSupport::fail("the connection went away while its input was open");

    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument reply = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !reply.isObject())
            FuzzSupport::fail("the server sent a line that is no JSON object", QString::fromUtf8(line));
    }
    if (!output.isEmpty() && !output.endsWith('\n'))
        FuzzSupport::fail("the server's output ends inside a line", QString::fromUtf8(output));

    if (channel && channel->isOpen())
        channel->transportEnded();
    settle();
    if (connection)
        FuzzSupport::fail("the connection outlived its input");
    return 0;
}
