#pragma once

#include <QtGlobal>

// The types of a data field, as the print engine and the template file number them.
enum enumDataFieldType : qint32 {
    dftNumeric = 5,
    dftDate = 7,
    dftText = 8,
    dftBoolean = 11,
};
