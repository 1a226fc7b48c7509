#pragma once

#include <QWidget>

class QLabel;

// The framework's database-status window: a caption and one line of progress text.
class StatusWindow : public QWidget {
    Q_OBJECT
public:
    StatusWindow();

    bool isShown() const { return isVisible(); }
    void showAgain() { show(); }
    void setCaptionText(const QString& text);
    void setProgressText(const QString& text);
    QString captionText() const;
    QString progressText() const;

private:
    QLabel* m_caption;
    QLabel* m_progress;
};
