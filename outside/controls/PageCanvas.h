#pragma once

#include "PlacedWidget.h"

class QMimeData;

// The white page with its character grid. Presses (mouseDown), clicks and drops report
// points in twips relative to the page; with OLE drop mode 1 it takes text dropped from
// other windows (oleDragDropped) and it is a drop target for manual drags.
class PageCanvas : public PlacedWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget* parent = nullptr);

    bool getGridShown() const { return m_gridShown; }
    void setGridShown(bool value);
    // The grid cell in twips; not above 0 is ignored.
    void setGridCellWidth(float twips);
    void setGridCellHeight(float twips);
    float getGridCellWidth() const { return m_cellWidth; }
    float getGridCellHeight() const { return m_cellHeight; }

    qint32 getBackColor() const { return m_backColor; }
    void setBackColor(qint32 value);
    // 0 none, 1 manual: drops reach oleDragDropped.
    qint32 getOleDropMode() const { return m_oleDropMode; }
    void setOleDropMode(qint32 value);

signals:
    // Data dropped on the page; x and y in twips relative to the page.
    void oleDragDropped(const QMimeData* data, int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_gridShown = false;
    float m_cellWidth = 120.0f;
    float m_cellHeight = 240.0f;
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_oleDropMode = 0;
};
