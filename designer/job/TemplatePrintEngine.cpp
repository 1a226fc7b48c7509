#include "TemplatePrintEngine.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "ExpressionPageView.h"
#include "TrimSpaces.h"
#include "TreeChildren.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsExpressionsEvaluator.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"
#include "frmListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ControlValues;

namespace {
const QString engineSource = QStringLiteral("Tarrow10.clsPrintJob");

// The Courier New 10 cell in twips, for a page in inches or centimetres printed before
// anything measured the cell.
constexpr float standardCellWidth = 120.0f;
constexpr float standardCellHeight = 240.0f;

QString fieldKey(const QString& id)
{
    return trimSpaces(id).toLower();
}

// Lengths of one page in character cells: columns across, lines down.
class PageCells {
public:
    explicit PageCells(qint32 unit) : m_unit(unit) {}

    float columns(float value) const { return cells(value, true); }
    float lines(float value) const { return cells(value, false); }

private:
    float cells(float value, bool horizontal) const
    {
        if (m_unit == clsUtilities::UnitCharacters)
            return value;
        auto utilities = clsUtilities::instance();
        const float twips = utilities->convertValue(value, m_unit, clsUtilities::UnitTwips, horizontal, false);
        float cell = horizontal ? utilities->getCharacterWidth() : utilities->getCharacterHeight();
        if (!(cell > 0.0f))
            cell = horizontal ? standardCellWidth : standardCellHeight;
        return twips / cell;
    }

    qint32 m_unit;
};

float whole(float value)
{
    return std::nearbyint(value);
}

// One text row of the page as it is printed.
struct PrintedRow {
    float line = 0.0f; // page line of its top
    float lines = 1.0f; // lines it spans
    qint32 fontSize = 0;
    qint32 fontColor = 0;
    QString loopId; // the loop section it repeats with; empty for none
    std::vector<std::shared_ptr<IGeneralControl>> controls; // by left edge
};

std::shared_ptr<IGeneralControl> parentOf(const clsTree& tree, const std::shared_ptr<IGeneralControl>& control)
{
    return inTree(tree, control->getContainerId());
}

// The loop section above the control; empty when it lies in none.
QString loopOf(const clsTree& tree, std::shared_ptr<IGeneralControl> control)
{
    for (qint32 steps = 0; control && steps < tree.getCount(); ++steps) {
        control = parentOf(tree, control);
        auto asSection = control ? section(control) : nullptr;
        if (asSection && asSection->getType() == IContainer::TypeLoop)
            return control->getId();
    }
    return {};
}

// How far one repetition of the loop section reaches: the span of its loop rows.
float repetitionHeight(const clsTree& tree, const QString& loopId)
{
    float first = 0.0f;
    float last = 0.0f;
    bool any = false;
    for (const auto& row : childrenOf(tree, loopId)) {
        const float rowTop = top(row);
        const float rowBottom = rowTop + height(row);
        first = any ? std::min(first, rowTop) : rowTop;
        last = any ? std::max(last, rowBottom) : rowBottom;
        any = true;
    }
    return any ? last - first : 0.0f;
}

std::vector<PrintedRow> printedRows(clsTemplatePage& page, const PageCells& cells)
{
    const clsTree& tree = *page.getControls();
    std::vector<PrintedRow> rows;
    auto lines = page.getLines();
    for (qint32 i = 1; i <= lines->getCount(); ++i) {
        auto line = lines->item(i);
        if (!line)
            continue;
        PrintedRow row;
        row.line = whole(cells.lines(line->getLinePosTop()));
        row.lines = std::max(1.0f, whole(cells.lines(line->getLineHeight())));
        row.fontSize = line->getFontSize();
        row.fontColor = line->getFontColor();
        for (qint32 c = 1; c <= line->getCount(); ++c) {
            auto control = line->item(c);
            if (!control)
                continue;
            if (row.loopId.isEmpty())
                row.loopId = loopOf(tree, control);
            row.controls.push_back(control);
        }
        std::stable_sort(row.controls.begin(), row.controls.end(),
                         [](const auto& a, const auto& b) { return left(a) < left(b); });
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    return rows;
}

// Walks the printer down the page. A row printed in a larger font is one printer line but
// spans several page lines, so the printer's line numbers fall behind the page's by the
// extra lines of every such row.
class PagePrinter {
public:
    PagePrinter(IRealPrinter& printer, clsTemplatePage& page, const PageCells& cells,
                clsExpressionsEvaluator& evaluator, const std::shared_ptr<IExpressionPage>& pageView)
        : m_printer(printer), m_page(page), m_cells(cells), m_evaluator(evaluator), m_pageView(pageView)
    {
    }

    void print(const PrintedRow& row, float pageLine, const QHash<QString, Variant>& values)
    {
        useValues(values);
        const float gap = std::max(0.0f, pageLine - m_pageLine);
        const float deviceLine = m_deviceLine + gap;
        // Columns count in the row's own cells: a 20-point cell is two 10-point ones.
        const float cellFactor = clsUtilities::instance()->getRealFontSize(row.fontSize) / 10.0f;
        bool first = true;
        for (const auto& control : row.controls) {
            auto asLeaf = leaf(control);
            if (!asLeaf || !evaluatedVisible(control))
                continue;
            const bool picture = asLeaf->getType() == INonContainer::TypePicture;
            const float fieldLeft = m_cells.columns(left(control));
            const float fieldWidth = m_cells.columns(width(control));
            const float fieldHeight = m_cells.lines(height(control));
            const float columnLeft = picture ? fieldLeft : whole(fieldLeft / cellFactor);
            const float columnWidth = picture ? fieldWidth : std::max(0.0f, whole(fieldWidth / cellFactor));
            QString text = evaluatedText(control, *asLeaf);
            if (!picture)
                text.truncate(static_cast<qsizetype>(columnWidth));
            if (first)
                m_printer.addToLine(deviceLine, columnLeft, columnWidth, text, row.fontSize, row.fontColor, picture,
                                    fieldHeight);
            else
                m_printer.addToCurrentLine(columnLeft, columnWidth, text, row.fontSize, row.fontColor, picture,
                                           fieldHeight);
            first = false;
            m_pending = true;
        }
        if (first)
            return;
        m_pageLine = std::max(m_pageLine, pageLine + row.lines);
        m_deviceLine = deviceLine + 1.0f;
    }

    void finish(float pageLines)
    {
        if (m_pending)
            m_printer.printLine();
        // endPage fills up to the line before its argument.
        const float remaining = std::max(0.0f, pageLines - m_pageLine);
        m_printer.endPage(m_deviceLine + remaining + 1.0f);
    }

private:
    // The page's data fields take the row's values, for the expressions to read, and every
    // result from an earlier row is stale.
    void useValues(const QHash<QString, Variant>& values)
    {
        if (&values == m_values)
            return;
        m_values = &values;
        auto fields = m_page.getDataFields();
        for (auto value = values.constBegin(); value != values.constEnd(); ++value)
            if (auto field = fields->item(value.key()))
                field->setValue(value.value());
        auto expressions = m_page.getExpressions();
        for (qint32 i = 1; i <= expressions->getCount(); ++i)
            if (auto expression = expressions->item(i))
                expression->setState(2);
    }

    // A property driven by an expression takes its result; one that fails keeps its value.
    void evaluate(const std::shared_ptr<IProperty>& property, const std::shared_ptr<IGeneralControl>& control)
    {
        ErrorHandling::orNeutral(false, [&] { return m_evaluator.evaluate(property, control, m_pageView); });
    }

    bool evaluatedVisible(const std::shared_ptr<IGeneralControl>& control)
    {
        evaluate(control->getVisible(), control);
        return ErrorHandling::orNeutral(true, [&] { return boolean(control->getVisible()); });
    }

    QString evaluatedText(const std::shared_ptr<IGeneralControl>& control, INonContainer& asLeaf)
    {
        evaluate(asLeaf.getValue(), control);
        return ErrorHandling::orNeutral(QString(), [&] { return asLeaf.getValue()->getValue().toString(); });
    }

    IRealPrinter& m_printer;
    clsTemplatePage& m_page;
    const PageCells& m_cells;
    clsExpressionsEvaluator& m_evaluator;
    std::shared_ptr<IExpressionPage> m_pageView;
    const QHash<QString, Variant>* m_values = nullptr;
    float m_pageLine = 0.0f;
    float m_deviceLine = 0.0f;
    bool m_pending = false;
};
}

void TemplatePrintEngine::install()
{
    clsPrintJob::setFactory([] { return std::make_shared<TemplatePrintEngine>(); });
}

void TemplatePrintEngine::loadTemplate(const QString& vsFilePath)
{
    frmListener listener;
    clsTemplateParser parser;
    auto evaluator = std::make_shared<clsExpressionsEvaluator>();
    parser.setExpressionsEvaluator(evaluator);
    // The integrity value that the designer may write guards its own editing, not printing.
    auto page = parser.parse(vsFilePath, true, &listener, clsTemplateParser::TemporaryOptionsWord);
    moPage = page;
    moEvaluator = evaluator;
    moPageView = std::make_shared<ExpressionPageView>(page);
}

void TemplatePrintEngine::beginData()
{
    maRows.clear();
    maOpenRow.clear();
}

void TemplatePrintEngine::setDataFieldValue(const QString& vsId, const Variant& vvntValue, qint32, qint16)
{
    maOpenRow.insert(fieldKey(vsId), vvntValue);
}

void TemplatePrintEngine::endDataRow()
{
    maRows.append(maOpenRow);
    maOpenRow.clear();
}

void TemplatePrintEngine::printDocument(qint32, const QString&, const QString&, qint32,
                                        const std::shared_ptr<IRealPrinter>& voPrinter)
{
    const QString source = engineSource + QStringLiteral(".printDocument()");
    if (!moPage || !moEvaluator || !voPrinter)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    clsTemplatePage& page = *moPage;
    const PageCells cells(page.getUnit());
    const auto rows = printedRows(page, cells);
    const clsTree& tree = *page.getControls();
    const QHash<QString, Variant> none;
    const QHash<QString, Variant>& firstRow = maRows.isEmpty() ? none : maRows.first();

    voPrinter->openPrinter();
    voPrinter->newPage();
    PagePrinter printer(*voPrinter, page, cells, *moEvaluator, moPageView);
    float shift = 0.0f;
    for (std::size_t i = 0; i < rows.size();) {
        const QString loopId = rows[i].loopId;
        if (loopId.isEmpty()) {
            printer.print(rows[i], rows[i].line + shift, firstRow);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < rows.size() && rows[end].loopId == loopId)
            ++end;
        const float repetition = whole(cells.lines(repetitionHeight(tree, loopId)));
        for (qsizetype d = 0; d < maRows.size(); ++d)
            for (std::size_t r = i; r < end; ++r)
                printer.print(rows[r], rows[r].line + shift + static_cast<float>(d) * repetition, maRows[d]);
        shift += static_cast<float>(maRows.size() - 1) * repetition;
        i = end;
    }
    printer.finish(whole(cells.lines(page.getHeight())) + shift);
    voPrinter->closePrinter();
}
