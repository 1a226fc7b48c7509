#include "PosFramework.h"

namespace {
std::unique_ptr<PosFramework>& slot()
{
    static std::unique_ptr<PosFramework> framework;
    return framework;
}
}

PosFramework& PosFramework::instance()
{
    if (!slot())
        slot() = std::make_unique<PosFramework>();
    return *slot();
}

void PosFramework::reset()
{
    slot().reset();
}
