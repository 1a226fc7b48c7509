#pragma once

#include <QByteArray>
#include <QString>

// An SMS-SUBMIT PDU as a receiving side reads it, from the hexadecimal that a modem takes in
// PDU mode: service-centre field, first octet, destination, coding, the user-data header and
// its concatenation element (8-bit or 16-bit reference), and the text (GSM-7 default alphabet
// with its extension table, or UCS-2). Whatever does not add up leaves error set.
struct SubmitPdu {
    QString error; // empty when the PDU reads cleanly
    int smscLength = -1;
    int firstOctet = 0;
    int addressType = 0;
    QByteArray address; // the digits; '*' and '#' as they stand
    int protocol = 0;
    int coding = 0;
    int validity = -1;                             // the relative validity octet, -1 without one
    int userDataLength = 0;                        // septets for GSM-7, octets for UCS-2
    QByteArray header;                             // the user-data header without its length octet
    int reference = -1, count = -1, sequence = -1; // of the concatenation element
    QString text;

    bool hasHeader() const { return firstOctet & 0x40; }
    // The destination as it is dialled: an international one (type of number 1) with its '+'.
    QByteArray number() const;

    static SubmitPdu decode(const QByteArray& hex);
};
