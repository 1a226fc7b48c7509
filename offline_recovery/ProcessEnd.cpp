#include "ProcessEnd.h"

#include <QCoreApplication>

namespace {
std::optional<int> s_requested;
}

namespace ProcessEnd {

void now(int exitCode)
{
    s_requested = exitCode;
    QCoreApplication::exit(exitCode);
}

std::optional<int> requested()
{
    return s_requested;
}

void clear()
{
    s_requested.reset();
}

} // namespace ProcessEnd
