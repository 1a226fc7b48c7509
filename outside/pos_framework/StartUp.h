#pragma once

#include <QString>

#include <memory>

class IDataEvents;

// Starts the framework for an application that has registered itself on the
// application object.
class StartUp {
public:
    void setCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
    void setPreviousInstance(bool running) { m_previousInstance = running; }
    // Start without the wait window.
    void setNoWaitWindow(bool none) { m_noWaitWindow = none; }
    // Report start failures to the log only, not to the user.
    void setSilentStart(bool silent) { m_silentStart = silent; }
    void setDataEventsHandler(std::shared_ptr<IDataEvents> handler) { m_handler = std::move(handler); }

    // True when the framework is up and its services are ready. A second instance of an
    // application is refused.
    bool start();

private:
    void report(const QString& text) const;
    // secret: the installation keeps it enciphered.
    QString centralPath(bool& secret) const;

    QString m_commandLine;
    bool m_previousInstance = false;
    bool m_noWaitWindow = false;
    bool m_silentStart = false;
    std::shared_ptr<IDataEvents> m_handler;
};
