// The SMS server's intake on any request line: a request is refused with a reason or
// becomes a stamped message, and that message's XML form, as the queue window reads it,
// gives back every field and a stamp that still matches.
#include "FuzzSupport.h"

#include "CommGlobal.h"
#include "CommMessage.h"
#include "InboundMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::shared_ptr<CommMessage> message = InboundMessage::parse(line, QStringLiteral("TCP"), error);
    if (!message) {
        if (error.isEmpty())
            FuzzSupport::fail("a request was refused without a reason", QString::fromUtf8(line));
        return 0;
    }
    if (!CommGlobal::stampIsValid(*message))
        FuzzSupport::fail("a taken request carries no valid stamp", QString::fromUtf8(line));

    const QString xml = message->toXml();
    CommMessage back;
    if (!back.loadFromXml(xml))
        FuzzSupport::fail("a message's XML form does not read", xml);
    if (back.Phone != message->Phone || back.Text != message->Text || back.Origin != message->Origin ||
        back.DeliveryDate != message->DeliveryDate || back.LogIfSuccessful != message->LogIfSuccessful)
        FuzzSupport::fail("a message's XML form changes its fields", xml);
    if (!CommGlobal::stampIsValid(back))
        FuzzSupport::fail("a message read from its XML form no longer matches its stamp", xml);
    return 0;
}
