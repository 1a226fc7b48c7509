#pragma once

#include "HostDataField.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The data fields of a design job as a host stand-in reads them from a file. The file is
// JSON: {"fields": [{"id": "Sale.Total", "type": "numeric", "size": 10, "value": 12.5,
// "mandatory": true}, ...]}. Types are numeric (a JSON number), text (a string), boolean
// (true or false) and date (an ISO 8601 date or date and time, local time); "mandatory" may
// be left out. The ids are checked by the designer, not here.
class DataFieldsFile {
public:
    // Nothing when the file cannot be read or breaks the form; the error names the field.
    static std::optional<QList<HostDataField>> read(const QString& path, QString& error);
    static std::optional<QList<HostDataField>> parse(const QByteArray& json, QString& error);
};
