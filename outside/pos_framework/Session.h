#pragma once

#include <QString>

// The working session of the application at its terminal, from start-up to shutdown.
class Session {
public:
    void open(const QString& application);
    void close();
    bool isOpen() const { return m_open; }

private:
    QString m_application;
    bool m_open = false;
};
