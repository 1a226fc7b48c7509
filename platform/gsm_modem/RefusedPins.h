#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The PINs that SIMs refused. A SIM locks itself at its third wrong PIN, and the program that
// offered one may end, and another start, between two attempts: so every program of the user
// shares the records, in a file (0600, replaced whole) that is read again before each
// decision. A SIM is named by its identity ("ICCID ...", "IMSI ..."); one named by its port
// only (the modem tells neither) is remembered in this process alone, since another SIM may
// sit in that port later. A record holds digests of the refused PINs and the number of
// refusals since the SIM last accepted one.
class RefusedPins {
public:
    // A SIM that refused this many gets no PIN at all: its last attempt is the user's.
    static constexpr int maxRefusals = 2;

    // The process's records, kept in defaultFile().
    static RefusedPins& process();
    // $XDG_DATA_HOME/Verno/RefusedPins.json, as the environment says at the call.
    static QString defaultFile();

    // False for a PIN the SIM refused, and for every PIN once it refused maxRefusals.
    bool mayOffer(const QString& sim, const QString& pin);
    // The SIM refused this PIN.
    bool wasRefused(const QString& sim, const QString& pin);
    void refused(const QString& sim, const QString& pin);
    // The SIM took a PIN (or was found unlocked): its count starts again; the refused PINs
    // stay refused.
    void accepted(const QString& sim);
    // Some SIM's refusals are counted.
    bool anyCounted();

private:
    struct Record {
        QSet<QByteArray> digests;
        int refusals = 0;
    };

    QHash<QString, Record> m_records;

    static bool kept(const QString& sim);
    static QByteArray digestOf(const QString& sim, const QString& pin);
    void merge(const QString& sim);
    void store(const QString& sim);
};
