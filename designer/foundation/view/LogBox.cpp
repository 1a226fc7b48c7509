#include "LogBox.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {
QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
}

LogBox::LogBox(Follow follow, QWidget* parent) : QTextEdit(parent), m_follow(follow)
{
    setFont(QFont(QStringLiteral("Courier New"), 10));
    setReadOnly(true);
}

LogBox::~LogBox()
{
    setStore(nullptr);
}

void LogBox::setStore(LogStore* store)
{
    if (m_store)
        m_store->setView(nullptr);
    m_store = store;
    m_shown = 0;
    m_clears = store ? store->clears() : 0;
    clear();
    if (store) {
        store->setView(this);
        storeChanged();
    }
}

void LogBox::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    render();
}

void LogBox::storeChanged()
{
    if (m_follow == Follow::Always || isVisible())
        render();
}

void LogBox::storeGone()
{
    m_store = nullptr;
}

void LogBox::render()
{
    if (!m_store)
        return;
    if (m_clears != m_store->clears() || m_shown > m_store->entryCount()) {
        clear();
        m_shown = 0;
        m_clears = m_store->clears();
    }
    QTextCursor caret(document());
    caret.movePosition(QTextCursor::End);
    for (; m_shown < m_store->entryCount(); ++m_shown) {
        const LogStore::Entry& entry = m_store->entry(m_shown);
        QTextCharFormat format;
        format.setForeground(fromBgr(entry.colour));
        caret.insertText(LogStore::lineOf(entry), format);
    }
    setTextCursor(caret);
}
