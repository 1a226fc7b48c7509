// The GSM driver's reading of a modem's answers, fed any bytes in pieces of any size: the
// reader stays within its bounds, ends at a prompt only when the command waits for one,
// and reads an answer without a prompt the same whatever the pieces.
#include "FuzzSupport.h"

#include "AtReplyReader.h"

#include <cstddef>
#include <cstdint>

namespace {
struct Outcome {
    AtReplyReader::End end;
    qint32 code;
    QList<QByteArray> lines;
    bool operator==(const Outcome&) const = default;
};

void checkBounds(const AtReplyReader& reader, const QByteArray& input)
{
    if (reader.lines().size() > AtReplyReader::maxLines)
        FuzzSupport::fail("the reader kept more lines than its bound", QString::fromLatin1(input.toHex()));
    for (const QByteArray& line : reader.lines())
        if (line.size() > AtReplyReader::maxLineBytes)
            FuzzSupport::fail("the reader kept a line longer than its bound", QString::fromLatin1(input.toHex()));
    if (reader.end() != AtReplyReader::End::Error && reader.code() != 0)
        FuzzSupport::fail("an answer that is no error carries an error code", QString::fromLatin1(input.toHex()));
}

Outcome read(const QByteArray& echo, bool untilPrompt, const QList<QByteArray>& pieces, const QByteArray& input)
{
    AtReplyReader reader(echo, untilPrompt);
    for (const QByteArray& piece : pieces) {
        if (reader.done())
            break;
        reader.feed(piece);
        checkBounds(reader, input);
    }
    if (!untilPrompt && reader.end() == AtReplyReader::End::Prompt)
        FuzzSupport::fail("a command that waits for no text ended at a prompt", QString::fromLatin1(input.toHex()));
    return Outcome{reader.end(), reader.code(), reader.lines()};
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

// The first byte chooses the command (its echo, and whether it waits for a prompt) and the
// piece size; the rest is what the modem sends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray echoes[] = {"AT", "AT+CPIN?", "AT+CMGS=\"912345678\"", "AT+CGMI"};
    const uint8_t choice = data[0];
    const QByteArray echo = echoes[choice & 3];
    const bool untilPrompt = (choice & 4) != 0;
    const qsizetype step = 1 + (choice >> 3);
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < input.size(); at += step)
        pieces.append(input.mid(at, step));
    const Outcome inPieces = read(echo, untilPrompt, pieces, input);
    const Outcome whole = read(echo, untilPrompt, {input}, input);
    // A prompt is seen when the modem stops after it, so only then may the pieces matter.
    if (!untilPrompt && !(inPieces == whole))
        FuzzSupport::fail("the answer read in pieces differs from the answer read whole",
                          QString::fromLatin1(input.toHex()));
    return 0;
}
