#pragma once

#include "Variant.h"

#include <QString>

// One data field as a host defines it for a design job: the id the template uses, the
// sample value the preview prints, the type (enumDataFieldType) and the size; a mandatory
// field must stand in every saved template.
struct HostDataField {
    QString id;
    Variant value;
    qint32 type = 0;
    qint16 size = 0;
    bool mandatory = false;
};
