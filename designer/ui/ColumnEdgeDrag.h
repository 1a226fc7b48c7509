#pragma once

#include <QObject>

#include <functional>

class QTableView;

// Lets the user drag the right edge of a table's column with the mouse, for a table whose
// header is hidden: over the edge the cursor turns into a splitter, and a drag sets the
// column's width. A press on the edge does not select the cell beside it.
class ColumnEdgeDrag : public QObject {
public:
    // Installs itself on the table's viewport; the table owns it.
    ColumnEdgeDrag(QTableView* table, int column, int minimumWidth, std::function<void(int width)> resized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onEdge(int x) const;

    QTableView* m_table;
    QObject* m_viewport;
    int m_column;
    int m_minimumWidth;
    std::function<void(int)> m_resized;
    bool m_dragging = false;
    bool m_cursorSet = false;
};
