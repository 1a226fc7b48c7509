#pragma once

#include <QObject>

// For start-up measurements (bench/startup): with SUITE_FIRST_WINDOW_STAMP naming a file,
// the program writes the monotonic clock's reading in nanoseconds to that file when its
// first window is exposed and drawn, and ends there with exit code 0. Without the variable it does
// nothing.
class FirstWindowStamp : public QObject {
public:
    static constexpr const char* variable = "SUITE_FIRST_WINDOW_STAMP";

    // Once the application object exists.
    static void installIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstWindowStamp(QString path);

    QString m_path;
};
