#pragma once

#include "Session.h"

// Holds the application's working session.
class SessionService {
public:
    Session& current() { return m_session; }

private:
    Session m_session;
};
