#include "frmLog.h"

#include <memory>

namespace {
std::unique_ptr<frmLog>& loaded()
{
    static std::unique_ptr<frmLog> log;
    return log;
}
}

frmLog::frmLog()
{
    m_log.init(&m_store);
}

frmLog& frmLog::instance()
{
    if (!loaded())
        loaded().reset(new frmLog);
    return *loaded();
}

bool frmLog::isLoaded()
{
    return loaded() != nullptr;
}

void frmLog::unload()
{
    loaded().reset();
}
