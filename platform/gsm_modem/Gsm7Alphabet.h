#pragma once

#include <QByteArray>
#include <QString>

// The part of the GSM 7-bit default alphabet that the modem driver sends: printable ASCII but
// the backquote, which has no septet and would arrive as something else. In text mode the
// modem makes the septets; a PDU carries them itself.
class Gsm7Alphabet {
public:
    // Every character of text has its septets here.
    static bool holds(const QString& text);
    // 2 for [\]^{|}~ (an escape septet before their own), 1 for any other held character.
    static int septetsOf(QChar c);
    static int septetsOf(const QString& text);
    // The septets of a held text, one a byte, escapes included.
    static QByteArray septets(const QString& text);
};
