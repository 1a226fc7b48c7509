#pragma once

#include "RegionalSettings.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Date texts under the regional settings.
namespace DateText {

// The text form of a date value: the short date, the long time, or both when both parts
// are present (midnight shows the date alone, day 0 the time alone).
QString format(double ole, const RegionalSettings& settings);

// A picture in the letters of RegionalSettings (d dd ddd dddd M MM MMM MMMM yy yyyy
// h hh H HH m mm s ss AP ap, '...' literal) with the settings' names and designators.
QString formatPicture(const QString& picture, const QDate& date, const QTime& time, const RegionalSettings& settings);

// Reads a date, a time or both: numeric dates in the settings' order (then the others,
// as the platform does for days above 12), ISO dates, month names, 12- and 24-hour times.
std::optional<double> parse(const QString& text, const RegionalSettings& settings);

} // namespace DateText
