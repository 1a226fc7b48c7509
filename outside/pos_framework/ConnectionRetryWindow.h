#pragma once

#include <QWidget>

class QLabel;

// Shown while the framework tries to get a lost connection back.
class ConnectionRetryWindow : public QWidget {
    Q_OBJECT
public:
    ConnectionRetryWindow();

    // How long, in seconds, the framework keeps retrying.
    void setRetrySeconds(qint32 seconds) { m_retrySeconds = seconds; }
    qint32 retrySeconds() const { return m_retrySeconds; }
    void start(const QString& connection);
    void end();
    bool isRetrying() const { return isVisible(); }
    QString text() const;

private:
    QLabel* m_label;
    qint32 m_retrySeconds = 0;
};
