#pragma once

#include <QByteArray>
#include <QString>

// The GSM 7-bit default alphabet and its extension table: each character of the default
// table is one septet, each of the extension table (form feed, ^ { } \ [ ~ ] | and the euro
// sign) an escape septet before its own. In text mode the modem makes the septets from
// plain ASCII; a PDU carries them itself.
class Gsm7Alphabet {
public:
    // Every character of text has its septets here.
    static bool holds(const QString& text);
    // Printable ASCII but the backquote: what text mode hands the modem as it is, and the
    // modem sends as septets.
    static bool isPlainAscii(const QString& text);
    // 2 for a character of the extension table, 1 for any other held character.
    static int septetsOf(QChar c);
    static int septetsOf(const QString& text);
    // The septets of a held text, one a byte, escapes included.
    static QByteArray septets(const QString& text);
};
