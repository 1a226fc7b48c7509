#pragma once

#include "LogStore.h"

#include <QTextEdit>

// A read-only text box in Courier New 10 that shows a log store's lines in their colours.
// WhenShown renders only while the box is visible (and catches up when it is shown
// again), so a hidden log costs nothing; Always follows every entry at once.
class LogBox : public QTextEdit, private LogStore::View {
public:
    enum class Follow { Always, WhenShown };

    explicit LogBox(Follow follow, QWidget* parent = nullptr);
    ~LogBox() override;

    // Not owned; nullptr lets go. The box forgets a store that goes.
    void setStore(LogStore* store);
    LogStore* store() const { return m_store; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void storeChanged() override;
    void storeGone() override;
    void render();

    Follow m_follow;
    LogStore* m_store = nullptr;
    qsizetype m_shown = 0;
    quint64 m_clears = 0;
};
