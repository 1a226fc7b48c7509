#include "ErrorHandling.h"

namespace ErrorHandling {

void noteCleared(const QLoggingCategory& category, const char* where, const RaisedError& error)
{
    qCDebug(category, "%s: cleared error %d (%s) %s", where, error.number, qUtf8Printable(error.source),
            qUtf8Printable(error.description));
}

} // namespace ErrorHandling
