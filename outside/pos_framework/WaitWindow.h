#pragma once

#include <QWidget>

class QLabel;

// The framework's "please wait" window while it starts and prepares an application.
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(const QString& text);

    bool isShown() const { return isVisible(); }
    void showAgain() { show(); }
    QString text() const;

private:
    QLabel* m_label;
};
