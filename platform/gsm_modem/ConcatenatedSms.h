#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A text as the SMS-SUBMIT TPDUs of PDU mode: one without a header when it fits one SMS (160
// GSM-7 septets or 70 UCS-2 code units), else the parts of one concatenated message, each
// with a user-data header holding an 8-bit reference, the part count and its number, and up
// to 153 septets or 67 UCS-2 code units. No character is split between two parts: an escape
// septet stays with its own, a surrogate pair stays whole. Parts are filled in turn, which
// gives the fewest parts.
class ConcatenatedSms {
public:
    // Receivers join up to 255 parts; a few keep the cost and the time a message holds the
    // modem within reason.
    static constexpr int maxParts = 10;
    static constexpr int gsm7PartSeptets = 153;
    static constexpr int ucs2PartUnits = 67;
    static constexpr int gsm7SingleSeptets = 160;
    static constexpr int ucs2SingleUnits = 70;

    // The TPDUs (octets, without the service-centre field) of text to number, in order; none
    // when it takes more than maxParts. number is digits, '*' and '#', '+' first when
    // international; gsm7 says that Gsm7Alphabet holds the text. The reference goes only with
    // parts. Every TPDU goes with the protocol values that text mode sets up (validity 24
    // hours, no protocol identifier).
    static QList<QByteArray> submitPdus(const QString& number, const QString& text, bool gsm7, quint8 reference);
};
