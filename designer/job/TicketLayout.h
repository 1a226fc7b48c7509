#pragma once

#include "IContainer.h"
#include "IGeneralControl.h"
#include "INonContainer.h"

#include <QString>

#include <memory>
#include <vector>

class clsTemplatePage;

// A loaded template as the print engine walks it: sections as bands in reading order, each
// holding either bands or text rows of leaf controls. Lengths are page lines down and
// character columns across, measured in the page's unit at the 10-point cell.
class TicketLayout {
public:
    struct Field {
        std::shared_ptr<IGeneralControl> control;
        INonContainer* leaf = nullptr;
        qint32 type = 0;
        float column = 0.0f; // in cells of the row's font; a picture in page columns
        qint32 columns = 0; // whole cells of the row's font
        float lines = 1.0f; // its height in page lines
    };
    struct Row {
        float top = 0.0f; // relative to its section
        qint32 fontSize = 0;
        qint32 fontColor = 0;
        float lineSpan = 1.0f; // page lines one text line of the row's font takes
        std::vector<Field> fields; // by left edge
    };
    struct Band {
        std::shared_ptr<IGeneralControl> control;
        IContainer* section = nullptr;
        qint32 type = IContainer::TypeStatic;
        float top = 0.0f; // relative to its parent
        float height = 0.0f;
        bool mayGrowVertically = false;
        bool runtimeUse = true; // as loaded, for a section whose runtimeUse has no expression
        std::vector<Band> bands; // by top
        std::vector<Row> rows; // by top
        // Index in the parent's bands of the sibling that replaces this band; -1 for none.
        int replacedBy = -1;
        bool replaces = false;
    };

    explicit TicketLayout(clsTemplatePage& voPage);

    const Band& root() const { return m_root; }
    float pageLines() const { return m_pageLines; }
    // Columns of one cell of the font-size code, in 10-point cells.
    static float cellFactor(qint32 vFontSize);

private:
    Band build(const std::shared_ptr<IGeneralControl>& voSection, float vTop, int vDepth);

    clsTemplatePage& m_page;
    qint32 m_unit;
    Band m_root;
    float m_pageLines = 0.0f;
};
