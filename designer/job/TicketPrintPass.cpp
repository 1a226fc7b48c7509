#include "TicketPrintPass.h"

#include "AggregateRun.h"
#include "ControlValues.h"
#include "ErrorHandling.h"
#include "ExtraDataItem.h"
#include "FieldText.h"
#include "IRealPrinter.h"
#include "TrimSpaces.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsExpressionsEvaluator.h"
#include "clsLoopContainer.h"
#include "clsTemplatePage.h"
#include "clsTree.h"

#include <algorithm>
#include <cmath>

using namespace ControlValues;

namespace {
// What a field prints when its value cannot be evaluated: no believable value.
QString unknownText(qint32 columns)
{
    return QString(std::max(0, columns), QLatin1Char('#'));
}

bool hasExpression(const std::shared_ptr<IProperty>& property)
{
    return property && !trimSpaces(property->getExpressionId()).isEmpty();
}
}

TicketPrintPass::TicketPrintPass(const Template& voTemplate, const QList<DataRow>& vaRows, IRealPrinter* voPrinter,
                                 qint32 vPageCount)
    : m_template(voTemplate), m_rows(vaRows), m_feed(voPrinter, voTemplate.layout->pageLines()),
      m_pageCount(vPageCount)
{
}

void TicketPrintPass::run()
{
    const TicketLayout& layout = *m_template.layout;
    m_template.evaluator->getExtraData()->add(ExtraDataItem(m_template.page->getControls()), QStringLiteral("Controls"),
                                              true);
    setExtra(QStringLiteral("pageCount"), m_pageCount);
    setExtra(QStringLiteral("rowCount"), static_cast<qint32>(m_rows.size()));
    m_feed.start();
    setPageNumber(1);
    // Boxes outside every loop section aggregate over all rows before anything prints.
    auto outside = m_template.loopAggregates->find(QString());
    if (outside != m_template.loopAggregates->end()) {
        for (const auto& aggregate : outside->second)
            aggregate->reset();
        for (qsizetype d = 0; d < m_rows.size(); ++d) {
            useRow(d);
            for (const auto& aggregate : outside->second)
                aggregate->addRow();
        }
    }
    if (!m_template.rowReaders->isEmpty())
        fillLoopRows(layout.root());
    useRow(m_rows.isEmpty() ? -1 : 0);
    const float height = printBand(layout.root(), 0.0f, false);
    m_feed.finish(std::max(height, layout.pageLines()));
}

void TicketPrintPass::setExtra(const QString& vsKey, const Variant& vValue)
{
    m_template.evaluator->getExtraData()->add(ExtraDataItem(vValue), vsKey, true);
}

void TicketPrintPass::staleResults()
{
    auto expressions = m_template.page->getExpressions();
    for (qint32 i = 1; i <= expressions->getCount(); ++i)
        if (auto expression = expressions->item(i))
            expression->setState(2);
}

void TicketPrintPass::setPageNumber(qint32 vPage)
{
    if (vPage == m_pageNumber)
        return;
    m_pageNumber = vPage;
    setExtra(QStringLiteral("pageNumber"), vPage);
    staleResults();
}

void TicketPrintPass::useRow(qsizetype vRow)
{
    if (vRow == m_row)
        return;
    m_row = vRow;
    auto fields = m_template.page->getDataFields();
    if (vRow < 0) {
        for (qint32 i = 1; i <= fields->getCount(); ++i)
            if (auto field = fields->item(i))
                field->setValue(Variant());
    } else {
        const DataRow& values = m_rows[vRow];
        for (auto value = values.constBegin(); value != values.constEnd(); ++value)
            if (auto field = fields->item(value.key()))
                field->setValue(value.value());
    }
    setExtra(QStringLiteral("rowNumber"), static_cast<qint32>(vRow + 1));
    staleResults();
}

std::optional<Variant> TicketPrintPass::valueOf(const std::shared_ptr<IProperty>& voProperty,
                                                const std::shared_ptr<IGeneralControl>& voControl)
{
    if (!voProperty)
        return Variant();
    if (!hasExpression(voProperty)) {
        try {
            return voProperty->getValue();
        } catch (...) {
            return Variant(); // a property without a value
        }
    }
    const QString id = trimSpaces(voProperty->getExpressionId());
    if (!m_rowsFilled && m_template.rowReaders->contains(id))
        return std::nullopt;
    try {
        m_template.evaluator->evaluate(voProperty, voControl, m_template.pageView);
        // The result as evaluated, also when the property refused it.
        auto expression = m_template.page->getExpressions()->item(id);
        if (!expression || expression->getState() != 0)
            return std::nullopt;
        return expression->getResult();
    } catch (...) {
        return std::nullopt;
    }
}

bool TicketPrintPass::flag(const std::shared_ptr<IProperty>& voProperty, const std::shared_ptr<IGeneralControl>& voControl,
                           bool vNeutral, bool& vUnknown)
{
    const auto value = valueOf(voProperty, voControl);
    if (!value) {
        vUnknown = true;
        return vNeutral;
    }
    if (value->isEmpty())
        return vNeutral;
    try {
        return value->toBool();
    } catch (...) {
        vUnknown = true;
        return vNeutral;
    }
}

TicketPrintPass::Decision TicketPrintPass::decide(const TicketLayout::Band& vBand)
{
    Decision decision;
    const bool visible = flag(vBand.control->getVisible(), vBand.control, true, decision.unknown);
    // A runtimeUse without expression keeps its loaded value: a failed evaluation drops it.
    const auto use = vBand.control->getRuntimeUse();
    const bool used = hasExpression(use) ? flag(use, vBand.control, true, decision.unknown) : vBand.runtimeUse;
    decision.prints = decision.unknown || (visible && used);
    return decision;
}

TicketPrintPass::Flow TicketPrintPass::printBands(const std::vector<TicketLayout::Band>& vBands, float vBase,
                                                  float vCursor, bool vUnknown)
{
    Flow flow{0.0f, vCursor};
    for (const TicketLayout::Band& band : vBands) {
        if (band.replaces)
            continue; // printed, if at all, in the place of the band it replaces
        const float designed = vBase + band.top;
        // A band's expressions read the page its first line prints on; its mayShift, which
        // places it, reads the page of its designed line (below what printed before it).
        const auto place = [&](const TicketLayout::Band& candidate, Placement& placed) {
            const auto [line, span] = firstLine(candidate);
            const float kept = std::max(designed + std::max(0.0f, flow.offset), flow.cursor);
            setPageNumber(m_feed.pageOf(kept + line, span));
            placed.mayShift = flag(candidate.section ? candidate.section->getMayShift() : nullptr, candidate.control,
                                   true, placed.mayShiftUnknown);
            placed.top = placed.mayShift ? std::max(designed + flow.offset, flow.cursor) : kept;
            setPageNumber(m_feed.pageOf(placed.top + line, span));
            placed.decision = decide(candidate);
        };
        const TicketLayout::Band* chosen = &band;
        Placement placed;
        bool decided = false;
        if (band.replacedBy >= 0) {
            const TicketLayout::Band& replacing = vBands[static_cast<std::size_t>(band.replacedBy)];
            place(replacing, placed);
            if (placed.decision.prints) {
                chosen = &replacing;
                decided = true;
            }
        }
        if (!decided) {
            placed = Placement();
            place(band, placed);
        }
        if (!placed.decision.prints) {
            // The band's space is given back to the bands below that may shift.
            flow.offset -= band.height;
            continue;
        }
        bool unknown = vUnknown || placed.decision.unknown || placed.mayShiftUnknown;
        const float top = placed.top;
        bool twiceUnknown = unknown;
        const bool twice = flag(chosen->section ? chosen->section->getDoublePrint() : nullptr, chosen->control, false,
                                twiceUnknown);
        float printed = printBand(*chosen, top, unknown);
        if (twice)
            printed += printBand(*chosen, top + printed, twiceUnknown);
        flow.cursor = top + printed;
        flow.offset = (top - designed) + (printed - band.height);
    }
    return flow;
}

std::pair<float, float> TicketPrintPass::firstLine(const TicketLayout::Band& vBand)
{
    for (const TicketLayout::Band& band : vBand.bands) {
        if (band.replaces)
            continue;
        const auto [line, span] = firstLine(band);
        return {band.top + line, span};
    }
    if (!vBand.bands.empty() || vBand.rows.empty())
        return {0.0f, 1.0f};
    // A picture's line spans the picture.
    const TicketLayout::Row& row = vBand.rows.front();
    float span = row.lineSpan;
    for (const TicketLayout::Field& field : row.fields)
        if (field.type == INonContainer::TypePicture)
            span = std::max(span, field.lines);
    return {row.top, span};
}

float TicketPrintPass::printBand(const TicketLayout::Band& vBand, float vTop, bool vUnknown)
{
    if (vBand.type == IContainer::TypeLoop)
        return printLoop(vBand, vTop, vUnknown);
    if (!vBand.bands.empty()) {
        const Flow flow = printBands(vBand.bands, vTop, vTop, vUnknown);
        return std::max({0.0f, vBand.height + flow.offset, flow.cursor - vTop});
    }
    return printRows(vBand, vTop, vUnknown);
}

float TicketPrintPass::printLoop(const TicketLayout::Band& vBand, float vTop, bool vUnknown)
{
    if (vBand.bands.empty())
        return vBand.height;
    float first = vBand.bands.front().top;
    float last = first;
    for (const auto& row : vBand.bands) {
        first = std::min(first, row.top);
        last = std::max(last, row.top + row.height);
    }
    const qsizetype outside = m_row;
    auto found = m_template.loopAggregates->find(vBand.control->getId());
    auto* aggregates = found != m_template.loopAggregates->end() ? &found->second : nullptr;
    if (aggregates)
        for (const auto& run : *aggregates)
            run->reset();
    float cursor = vTop + first;
    for (qsizetype d = 0; d < m_rows.size(); ++d) {
        useRow(d);
        if (aggregates)
            for (const auto& run : *aggregates)
                run->addRow();
        const float base = cursor - first;
        const Flow flow = printBands(vBand.bands, base, cursor, vUnknown);
        cursor = std::max(base + last + flow.offset, flow.cursor);
    }
    useRow(outside);
    return std::max(0.0f, (cursor - vTop) + (vBand.height - last));
}

std::optional<QString> TicketPrintPass::fieldText(const TicketLayout::Field& vField, bool& vVisible)
{
    const auto& control = vField.control;
    bool unknown = false;
    vVisible = flag(control->getVisible(), control, true, unknown);
    if (unknown)
        return std::nullopt;
    if (!vVisible)
        return QString();
    std::optional<Variant> value;
    if (vField.type == INonContainer::TypeAggregationDataTextBox) {
        auto run = m_template.aggregates->find(control->getId());
        if (run != m_template.aggregates->end())
            value = run->second->value();
    } else {
        value = valueOf(vField.leaf->getValue(), control);
    }
    if (!value)
        return std::nullopt;
    if (value->isNull() || value->isEmpty())
        return QString();
    try {
        return value->toString();
    } catch (...) {
        return std::nullopt;
    }
}

TicketPrintPass::RowText TicketPrintPass::rowText(const TicketLayout::Row& vRow, bool vMayGrow, bool vUnknown)
{
    RowText row;
    // The row prints in the colour of its first field shown, an expression's included.
    row.colour = vRow.fontColor;
    for (const TicketLayout::Field& field : vRow.fields) {
        row.designedLines = std::max(row.designedLines, field.lines);
        bool visible = true;
        auto text = vUnknown ? std::nullopt : fieldText(field, visible);
        if (!visible)
            continue;
        if (row.placed.empty() && text) {
            const auto fieldColour = valueOf(field.control->getFontColor(), field.control);
            try {
                if (!fieldColour)
                    text.reset();
                else if (!fieldColour->isEmpty())
                    row.colour = fieldColour->toLong();
            } catch (...) {
                text.reset();
            }
        }
        QStringList lines;
        const qint32 columns = field.columns;
        if (field.type == INonContainer::TypePicture) {
            row.pictureLines = std::max(row.pictureLines, field.lines);
            lines.append(text.value_or(QString()));
        } else if (!text) {
            lines.append(unknownText(columns));
        } else {
            const bool lineBreak = ErrorHandling::orNeutral(false, [&] { return boolean(field.leaf->getLineBreak()); });
            const qint32 justification = ErrorHandling::orNeutral(
                qint32(0), [&] { return field.leaf->getTextJustification()->getValue().toLong(); });
            if (lineBreak) {
                lines = FieldText::breakIntoLines(*text, columns);
                const qsizetype room = std::max<qsizetype>(1, static_cast<qsizetype>(field.lines / vRow.lineSpan));
                if (lines.size() > room && !vMayGrow)
                    lines = lines.mid(0, room);
            } else {
                lines.append(FieldText::firstLine(*text).left(columns));
            }
            for (QString& line : lines)
                line = FieldText::justify(line, columns, justification);
        }
        row.lines = std::max(row.lines, lines.size());
        row.placed.push_back({&field, lines});
    }
    return row;
}

float TicketPrintPass::printRows(const TicketLayout::Band& vBand, float vTop, bool vUnknown)
{
    float growth = 0.0f;
    for (const TicketLayout::Row& row : vBand.rows) {
        const float lineTop = vTop + row.top + growth;
        setPageNumber(m_feed.pageOf(lineTop, row.lineSpan));
        RowText text = rowText(row, vBand.mayGrowVertically, vUnknown);
        // Every text line of the row is one printer line; a picture spans its own height.
        float firstSpan = std::max(row.lineSpan, text.pictureLines);
        qsizetype k = 0;
        for (; k < text.lines; ++k) {
            const float flowLine = lineTop + static_cast<float>(k) * row.lineSpan;
            const qint32 page = m_feed.pageOf(flowLine, k == 0 ? firstSpan : row.lineSpan);
            if (page != m_pageNumber) {
                // The line goes on to another page (a picture the rest of the page cannot
                // hold, a line-broken value's later line): its fields print as they read there.
                setPageNumber(page);
                text = rowText(row, vBand.mayGrowVertically, vUnknown);
                if (k >= text.lines)
                    break;
                // A picture hidden there still holds the line on the page it was read for.
                firstSpan = std::max(firstSpan, text.pictureLines);
            }
            std::vector<PageFeed::Field> fields;
            for (const RowText::Placed& one : text.placed) {
                if (k >= one.lines.size())
                    continue;
                PageFeed::Field out;
                out.column = one.field->column;
                out.columns = static_cast<float>(one.field->columns);
                out.text = one.lines[k];
                out.picture = one.field->type == INonContainer::TypePicture;
                out.pictureLines = one.field->lines;
                fields.push_back(out);
            }
            m_feed.print(flowLine, k == 0 ? firstSpan : row.lineSpan, row.fontSize, text.colour, fields);
        }
        const float used = static_cast<float>(k) * row.lineSpan;
        if (used > text.designedLines)
            growth += used - text.designedLines;
    }
    return vBand.height + growth;
}

void TicketPrintPass::fillLoopRows(const TicketLayout::Band& vBand)
{
    for (const TicketLayout::Band& band : vBand.bands)
        fillLoopRows(band);
    auto loop = std::dynamic_pointer_cast<clsLoopContainer>(vBand.control);
    if (!loop || vBand.bands.empty())
        return;
    loop->getRows()->removeAll();
    for (qsizetype d = 0; d < m_rows.size(); ++d) {
        useRow(d);
        auto row = std::make_shared<clsTree>();
        const QString rootKey = vBand.bands.front().control->getId();
        bool filled = false;
        try {
            filled = row->addNode(object(vBand.bands.front().control)->generateCopy(0), rootKey, QString(), 0);
            for (const TicketLayout::Band& loopRow : vBand.bands) {
                for (const TicketLayout::Row& printed : loopRow.rows) {
                    for (const TicketLayout::Field& field : printed.fields) {
                        auto copy = control(object(field.control)->generateCopy(0));
                        const auto value = field.leaf->getValue();
                        // A row reader's own value is not read from the rows it is part of.
                        const bool reader = m_template.rowReaders->contains(trimSpaces(value->getExpressionId()));
                        const auto result = reader ? std::optional<Variant>(Variant()) : valueOf(value, field.control);
                        filled = filled && copy && result &&
                                 (result->isEmpty() || leaf(copy)->getValue()->setValue(*result, true)) &&
                                 row->addNode(object(copy), field.control->getId(), rootKey, 4);
                    }
                }
            }
            if (filled)
                loop->addRow(row);
        } catch (...) {
            filled = false;
        }
        m_rowsFilled = m_rowsFilled && filled;
    }
}
