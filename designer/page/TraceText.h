#pragma once

#include <QString>

// Numbers in the trace log in their default text form.
QString traceNumber(float value);
QString traceNumber(qint32 value);
