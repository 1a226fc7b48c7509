#pragma once

#include <QString>

// Numbers in the trace log in their default text form.
QString traceNumber(float value);
QString traceNumber(qint32 value);
// A text row as the trace names it: vsLead, its top, "Height=", its height; in one
// allocation where both are whole numbers, as rows mostly are.
QString traceRow(QLatin1String vsLead, float vsngTop, float vsngHeight);
