#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Concatenated texts whose parts did not all go, with how many the network acknowledged. A
// send of the same text to the same number through the same SIM goes on with it, under its
// reference and from its first part not acknowledged, so the phone joins one set and never
// holds two. Kept for the process, so that a modem made anew (a restart of the engine, a
// new connection) goes on as well; the latest few are kept.
class UnfinishedTexts {
public:
    struct Entry {
        QString sim; // the SIM's identity, as GsmModem names it
        QString number; // as the modem is given it, separators removed
        QString text;
        QList<QByteArray> pdus; // every part, in order
        qsizetype acknowledged = 0; // the parts from the first on that went
    };

    static constexpr int kept = 32;

    static UnfinishedTexts& process();

    // Some SIM left this text to this number unfinished.
    bool contains(const QString& number, const QString& text) const;
    // The entry of this text to this number through this SIM, taken out; none when there is none.
    std::optional<Entry> take(const QString& sim, const QString& number, const QString& text);
    // Keeps an entry whose parts did not all go, as the latest.
    void keep(Entry entry);

private:
    QList<Entry> m_entries; // the latest first
};
