#include "PosFramework.h"

#include <utility>

namespace {
// Not destroyed by the process's exit: an exit() from inside the event loop (the display
// gone, say) would tear its windows down after the toolkit's own statics. reset() ends it.
PosFramework*& slot()
{
    static PosFramework* framework = nullptr;
    return framework;
}
}

PosFramework& PosFramework::instance()
{
    if (!slot())
        slot() = new PosFramework();
    return *slot();
}

void PosFramework::reset()
{
    delete std::exchange(slot(), nullptr);
}
