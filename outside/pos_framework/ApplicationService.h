#pragma once

#include "ApplicationObject.h"

#include <memory>

// Holds the one application object of the process.
class ApplicationService {
public:
    ApplicationService() : m_application(std::make_shared<ApplicationObject>()) {}

    ApplicationObject& applicationObject() { return *m_application; }
    // The text a data manager takes when it switches to offline work.
    QString offlineSwitchText() const;
    // Forgets everything the application registered.
    void teardown() { m_application = std::make_shared<ApplicationObject>(); }

private:
    std::shared_ptr<ApplicationObject> m_application;
};
