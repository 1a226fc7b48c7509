#pragma once

#include "ApplicationService.h"
#include "Cipher.h"
#include "DataManagerService.h"
#include "FrameworkLog.h"
#include "RunStateService.h"
#include "SessionService.h"
#include "UserInterfaceService.h"

#include <memory>

class IDataEvents;

// The framework-wide services: they exist for the whole process and are reached without
// creation. reset() gives a process a fresh framework, as a new start would.
class PosFramework {
public:
    static PosFramework& instance();
    static void reset();

    ApplicationService& application() { return m_application; }
    UserInterfaceService& userInterface() { return m_userInterface; }
    DataManagerService& dataManagers() { return m_dataManagers; }
    // The three services shut down before the others, in this order.
    SessionService& sessions() { return m_sessions; }
    RunStateService& runState() { return m_runState; }
    FrameworkLog& log() { return m_log; }
    const Cipher& cipher() const { return m_cipher; }

    // The application's data-events handler, not owned.
    void setDataEventsHandler(std::weak_ptr<IDataEvents> handler) { m_handler = std::move(handler); }
    std::shared_ptr<IDataEvents> dataEventsHandler() const { return m_handler.lock(); }

private:
    ApplicationService m_application;
    UserInterfaceService m_userInterface;
    DataManagerService m_dataManagers;
    SessionService m_sessions;
    RunStateService m_runState;
    FrameworkLog m_log;
    Cipher m_cipher;
    std::weak_ptr<IDataEvents> m_handler;
};
