#include "UnhandledError.h"

#include "Notifier.h"
#include "RaisedError.h"
#include "clsMultiLanguageSupport.h"

namespace UnhandledError {

void show()
{
    const RaisedError error = RaisedError::current();
    Notifier::current().message(error.description, Notifier::Icon::Critical, clsMultiLanguageSupport::text(28));
}

} // namespace UnhandledError
