#pragma once

#include "RegionalSettings.h"

#include <QLocale>
#include <QString>

// The regional settings a sample ticket's values are written under: its data text boxes store
// the host's sample values as a user of that language sees them (a date's month in words).
inline RegionalSettings sampleRegionalSettings(const QString& language)
{
    return language == QLatin1String("pt") ? RegionalSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Portugal))
                                           : RegionalSettings::current();
}
