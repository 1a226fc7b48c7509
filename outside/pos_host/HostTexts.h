#pragma once

#include "Variant.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The language texts a host hands the designer. The designer shows no text of its own: its
// every caption, menu entry and message is the text at that id's position in this list, so
// a list must hold a text at every position up to the highest id. A texts file is JSON:
// {"language": "pt", "texts": [{"id": 0, "text": "..."}, ...], "printEngine": ["...", ...]},
// its ids 0, 1, 2 ... in order.
class HostTexts {
public:
    QString languageId;
    QStringList texts; // position = text id
    QStringList printEngineTexts;

    // Nothing when the file cannot be read or breaks the form; the error says why.
    static std::optional<HostTexts> read(const QString& path, QString& error);
    static std::optional<HostTexts> parse(const QByteArray& json, QString& error);

    // The languages shipped, and which one a locale picks: Portuguese for a Portuguese
    // locale, English for any other.
    static const QStringList& languages();
    static QString languageFor(const QLocale& locale);
    static QString fileName(const QString& languageId);

    // The list as the design job takes it: (key, value) pairs, the key being the id.
    Variant asPairs() const;
};
