#include "DataManagerService.h"

#include "DataManager.h"

void DataManagerService::teardown()
{
    m_current.reset();
}
