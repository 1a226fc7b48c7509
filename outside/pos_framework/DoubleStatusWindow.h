#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The framework's progress window for long operations: a caption, the current task and
// an overall bar; in double mode a second bar shows the detail of the current task.
class DoubleStatusWindow : public QWidget {
    Q_OBJECT
public:
    enum Mode { Single = 0, Double = 1 };

    DoubleStatusWindow();

    void setMode(qint32 mode);
    qint32 mode() const { return m_mode; }
    bool isShown() const { return isVisible(); }
    // Starting again puts both bars back to empty.
    void setStartFlag(bool start);
    void setTaskText(const QString& text);
    void setCaptionText(const QString& text);
    void setOverallProgress(qint32 current, qint32 total);
    void setDetailProgress(qint32 current, qint32 total);
    // Advances the overall bar by one, up to its maximum.
    void step();

    QString taskText() const;
    QString captionText() const;
    qint32 overallValue() const;
    qint32 overallMaximum() const;
    qint32 detailValue() const;
    qint32 detailMaximum() const;

private:
    QLabel* m_caption;
    QLabel* m_task;
    QProgressBar* m_overall;
    QProgressBar* m_detail;
    qint32 m_mode = Single;
};
