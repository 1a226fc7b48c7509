#pragma once

#include <QString>

// Numbers in the trace log in their default text form.
QString traceNumber(float value);
QString traceNumber(qint32 value);
class frmLog;

// Writes a text row as the trace names it: vsLead, its top, "Height=", its height; without
// an allocation where both are whole numbers, as rows mostly are.
bool addRowEntry(frmLog& voLog, QLatin1String vsLead, float vsngTop, float vsngHeight);
