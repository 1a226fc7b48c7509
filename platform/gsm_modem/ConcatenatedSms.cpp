#include "ConcatenatedSms.h"

#include "Gsm7Alphabet.h"

#include <initializer_list>

namespace {

constexpr int submit = 0x11; // SMS-SUBMIT, relative validity period
constexpr int withHeader = 0x40;
constexpr int validity24Hours = 0xA7;
constexpr int headerLength = 5; // one element: IEI, its length, reference, count, number
constexpr int concatenated8Bit = 0x00;

// QByteArray{a, b} would be a copies of b.
QByteArray octets(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

QStringList split(const QString& text, bool gsm7)
{
    const int limit = gsm7 ? ConcatenatedSms::gsm7PartSeptets : ConcatenatedSms::ucs2PartUnits;
    QStringList parts;
    QString current;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            !gsm7 && text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const int weight = gsm7 ? Gsm7Alphabet::septetsOf(text[i]) : int(units);
        if (used + weight > limit) {
            if (parts.size() + 1 == ConcatenatedSms::maxParts)
                return {};
            parts.append(std::exchange(current, {}));
            used = 0;
        }
        current += text.mid(i, units);
        used += weight;
        i += units;
    }
    parts.append(current);
    return parts;
}

// Length in digits, type of number, then the digits two an octet, low semi-octet first, an
// odd count padded with F.
QByteArray destination(const QString& number)
{
    const bool international = number.startsWith(QLatin1Char('+'));
    const QString digits = international ? number.mid(1) : number;
    QByteArray out = octets({int(digits.size()), international ? 0x91 : 0x81});
    const auto semiOctet = [](QChar c) {
        return c == QLatin1Char('*') ? 0xA : c == QLatin1Char('#') ? 0xB : c.digitValue();
    };
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = i + 1 < digits.size() ? semiOctet(digits[i + 1]) : 0xF;
        out += char(high << 4 | semiOctet(digits[i]));
    }
    return out;
}

// The septets packed low bit first behind the header, which fill bits round up to whole septets.
QByteArray packed(const QByteArray& header, const QByteArray& septets)
{
    const int headerSeptets = int(header.size() * 8 + 6) / 7;
    const int total = headerSeptets + int(septets.size());
    QByteArray out(int(total * 7 + 7) / 8, '\0');
    out.replace(0, header.size(), header);
    for (qsizetype i = 0; i < septets.size(); ++i) {
        const int bit = int(headerSeptets + i) * 7;
        const uint value = uchar(septets[i]) & 0x7F;
        out[bit / 8] = char(uchar(out[bit / 8]) | (value << (bit % 8)));
        if (bit % 8 > 1)
            out[bit / 8 + 1] = char(uchar(out[bit / 8 + 1]) | (value >> (8 - bit % 8)));
    }
    return out;
}

QByteArray ucs2(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        out += octets({c.unicode() >> 8, c.unicode() & 0xFF});
    return out;
}

} // namespace

QList<QByteArray> ConcatenatedSms::submitPdus(const QString& number, const QString& text, bool gsm7, quint8 reference)
{
    const bool single = gsm7 ? Gsm7Alphabet::septetsOf(text) <= gsm7SingleSeptets : text.size() <= ucs2SingleUnits;
    const QStringList parts = single ? QStringList{text} : split(text, gsm7);
    QList<QByteArray> pdus;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray header =
            single ? QByteArray()
                   : octets({headerLength, concatenated8Bit, 3, reference, int(parts.size()), int(i + 1)});
        QByteArray pdu = octets({single ? submit : submit | withHeader, 0x00}); // the modem numbers the message
        pdu += destination(number);
        pdu += octets({0x00, gsm7 ? 0x00 : 0x08, validity24Hours}); // protocol, coding, validity
        if (gsm7) {
            const QByteArray septets = Gsm7Alphabet::septets(parts[i]);
            pdu += char((header.size() * 8 + 6) / 7 + septets.size());
            pdu += packed(header, septets);
        } else {
            const QByteArray data = header + ucs2(parts[i]);
            pdu += char(data.size());
            pdu += data;
        }
        pdus.append(pdu);
    }
    return pdus;
}
