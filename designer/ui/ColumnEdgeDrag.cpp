#include "ColumnEdgeDrag.h"

#include <QMouseEvent>
#include <QTableView>

#include <algorithm>

namespace {
constexpr int edgeReach = 3; // pixels either side of the edge that take the mouse
}

ColumnEdgeDrag::ColumnEdgeDrag(QTableView* table, int column, int minimumWidth, std::function<void(int)> resized)
    : QObject(table), m_table(table), m_viewport(table->viewport()), m_column(column), m_minimumWidth(minimumWidth), m_resized(std::move(resized))
{
    table->viewport()->setMouseTracking(true);
    table->viewport()->installEventFilter(this);
}

bool ColumnEdgeDrag::onEdge(int x) const
{
    const int edge = m_table->columnViewportPosition(m_column) + m_table->columnWidth(m_column);
    return std::abs(x - edge) <= edgeReach;
}

bool ColumnEdgeDrag::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport outlives the table's own parts while it goes: it is only compared here.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !onEdge(qRound(mouse->position().x())))
            return false;
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        const int x = qRound(static_cast<QMouseEvent*>(event)->position().x());
        if (m_dragging) {
            const int width = std::max(m_minimumWidth, x - m_table->columnViewportPosition(m_column));
            m_table->setColumnWidth(m_column, width);
            if (m_resized)
                m_resized(width);
            return true;
        }
        const bool edge = onEdge(x);
        if (edge != m_cursorSet) {
            m_cursorSet = edge;
            if (edge)
                m_table->viewport()->setCursor(Qt::SplitHCursor);
            else
                m_table->viewport()->unsetCursor();
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    case QEvent::Leave:
        if (m_cursorSet && !m_dragging) {
            m_cursorSet = false;
            m_table->viewport()->unsetCursor();
        }
        return false;
    default:
        return false;
    }
}
