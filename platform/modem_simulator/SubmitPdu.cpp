#include "SubmitPdu.h"

#include <QList>

#include <utility>

namespace {

// The default alphabet, septet by septet; the escape (0x1B) decodes to U+FFFD, and so does
// an extension septet outside the table, so a wrong septet shows.
QChar defaultSeptet(int s)
{
    static const QString table = QString::fromUtf8("@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞ\uFFFDÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
                                                   "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
    return table.at(s);
}

QChar extensionSeptet(int s)
{
    static const QList<std::pair<int, QChar>> table{{0x0A, '\f'}, {0x14, '^'},  {0x28, '{'}, {0x29, '}'},
                                                    {0x2F, '\\'}, {0x3C, '['}, {0x3D, '~'},
                                                    {0x3E, ']'},  {0x40, '|'}, {0x65, QChar(0x20AC)}};
    for (const auto& [septet, c] : table)
        if (septet == s)
            return c;
    return QChar(0xFFFD);
}

} // namespace

SubmitPdu SubmitPdu::decode(const QByteArray& hex)
{
    SubmitPdu p;
    const QByteArray o = QByteArray::fromHex(hex);
    qsizetype at = 0;
    const auto next = [&]() -> int { return at < o.size() ? uchar(o[at++]) : (p.error = "too short", 0); };
    p.smscLength = next();
    at += p.smscLength;
    p.firstOctet = next();
    if ((p.firstOctet & 0x03) != 0x01)
        p.error = "no SMS-SUBMIT";
    next(); // message reference
    const int digits = next();
    p.addressType = next();
    for (int i = 0; i < (digits + 1) / 2; ++i) {
        const int octet = next();
        for (const int semi : {octet & 0xF, octet >> 4}) {
            if (p.address.size() == digits) {
                if (semi != 0xF)
                    p.error = "odd digit count not padded with F";
                break;
            }
            p.address += semi < 10 ? char('0' + semi) : semi == 0xA ? '*' : semi == 0xB ? '#' : '?';
        }
    }
    p.protocol = next();
    p.coding = next();
    const int validityFormat = (p.firstOctet >> 3) & 0x3;
    if (validityFormat == 2)
        p.validity = next();
    else if (validityFormat != 0)
        at += 7;
    p.userDataLength = next();
    const QByteArray data = o.mid(at);
    const bool gsm7 = p.coding == 0x00;
    if (!gsm7 && p.coding != 0x08)
        p.error = "unknown coding";
    const qsizetype dataOctets = gsm7 ? (p.userDataLength * 7 + 7) / 8 : p.userDataLength;
    if (data.size() != dataOctets)
        p.error = QStringLiteral("%1 octets of user data for a length of %2").arg(data.size()).arg(p.userDataLength);

    int headerOctets = 0;
    if (p.hasHeader() && !data.isEmpty()) {
        headerOctets = 1 + uchar(data[0]);
        p.header = data.mid(1, headerOctets - 1);
        for (qsizetype i = 0; i + 1 < p.header.size(); i += 2 + uchar(p.header[i + 1])) {
            const int iei = uchar(p.header[i]);
            const QByteArray element = p.header.mid(i + 2, uchar(p.header[i + 1]));
            if (iei == 0x00 && element.size() == 3)
                p.reference = uchar(element[0]);
            else if (iei == 0x08 && element.size() == 4)
                p.reference = uchar(element[0]) << 8 | uchar(element[1]);
            else
                continue;
            p.count = uchar(element[element.size() - 2]);
            p.sequence = uchar(element[element.size() - 1]);
        }
    }
    if (gsm7) {
        // The text starts at the first septet boundary after the header: fill bits between.
        const auto octet = [&](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0; };
        bool escaped = false;
        for (int s = (headerOctets * 8 + 6) / 7; s < p.userDataLength; ++s) {
            const int bit = s * 7;
            int value = octet(bit / 8) >> (bit % 8);
            if (bit % 8 > 1)
                value |= octet(bit / 8 + 1) << (8 - bit % 8);
            value &= 0x7F;
            if (escaped)
                p.text += extensionSeptet(value);
            else if (value != 0x1B)
                p.text += defaultSeptet(value);
            escaped = !escaped && value == 0x1B;
        }
        if (escaped)
            p.error = "an escape septet ends the text";
    } else {
        const QByteArray units = data.mid(headerOctets);
        if (units.size() % 2 != 0)
            p.error = "half a UCS-2 unit";
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            p.text += QChar(char16_t(uchar(units[i]) << 8 | uchar(units[i + 1])));
    }
    return p;
}

QByteArray SubmitPdu::number() const
{
    return (addressType & 0x70) == 0x10 ? '+' + address : address;
}
