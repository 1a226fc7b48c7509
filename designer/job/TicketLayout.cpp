#include "TicketLayout.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "TreeChildren.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace ControlValues;

namespace {
// The Courier New 10 cell in twips, for a page in inches or centimetres printed before
// anything measured the cell.
constexpr float standardCellWidth = 120.0f;
constexpr float standardCellHeight = 240.0f;
// Sections nest a few levels; a deeper chain is a broken tree.
constexpr int maximumDepth = 64;
// The most cells (or lines) a field may claim: a file can give any length, and a line is
// built in memory blank by blank.
constexpr float maximumCells = 32767.0f;

qint32 cellCount(float value)
{
    return value > 0.0f ? static_cast<qint32>(std::min(value, maximumCells)) : 0;
}

float cells(float value, qint32 unit, bool horizontal)
{
    if (unit == clsUtilities::UnitCharacters)
        return value;
    auto utilities = clsUtilities::instance();
    const float twips = utilities->convertValue(value, unit, clsUtilities::UnitTwips, horizontal, false);
    float cell = horizontal ? utilities->getCharacterWidth() : utilities->getCharacterHeight();
    if (!(cell > 0.0f))
        cell = horizontal ? standardCellWidth : standardCellHeight;
    return twips / cell;
}

float whole(float value)
{
    return std::nearbyint(value);
}

// Rows and fields are ordered by position: NaN, which orders with nothing, counts as 0.
float position(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

bool flag(const std::shared_ptr<IProperty>& property, bool neutral)
{
    return property ? ErrorHandling::orNeutral(neutral, [&] { return boolean(property); }) : neutral;
}

qint32 number(const std::shared_ptr<IProperty>& property)
{
    return property ? ErrorHandling::orNeutral(qint32(0), [&] { return property->getValue().toLong(); }) : 0;
}

float length(const std::shared_ptr<IProperty>& property)
{
    return property ? ErrorHandling::orNeutral(0.0f, [&] { return single(property); }) : 0.0f;
}
}

float TicketLayout::cellFactor(qint32 vFontSize)
{
    const float points = clsUtilities::instance()->getRealFontSize(vFontSize);
    return points > 0.0f ? points / 10.0f : 1.0f;
}

TicketLayout::TicketLayout(clsTemplatePage& voPage) : m_page(voPage), m_unit(voPage.getUnit())
{
    m_pageLines = whole(cells(voPage.getHeight(), m_unit, false));
    const auto& tree = *voPage.getControls();
    auto root = inTree(tree, tree.getRootNodeKey());
    if (root)
        m_root = build(root, 0.0f, 0);
}

TicketLayout::Band TicketLayout::build(const std::shared_ptr<IGeneralControl>& voSection, float vTop, int vDepth)
{
    const auto& tree = *m_page.getControls();
    Band band;
    band.control = voSection;
    band.section = section(voSection).get();
    band.type = band.section ? band.section->getType() : IContainer::TypeStatic;
    band.top = vTop;
    band.height = whole(cells(length(voSection->getHeight()), m_unit, false));
    band.mayGrowVertically = flag(voSection->getMayGrowVertically(), false);
    band.runtimeUse = flag(voSection->getRuntimeUse(), true);
    if (vDepth > maximumDepth)
        return band;

    std::map<float, Row> rows;
    for (const auto& child : childrenOf(tree, voSection->getId())) {
        const float top = position(whole(cells(length(child->getPosTop()), m_unit, false)));
        if (isSection(child)) {
            band.bands.push_back(build(child, top, vDepth + 1));
            continue;
        }
        auto asLeaf = leaf(child);
        if (!asLeaf)
            continue;
        Field field;
        field.control = child;
        field.leaf = asLeaf.get();
        field.type = asLeaf->getType();
        const qint32 fontSize = number(child->getFontSize());
        const float factor = cellFactor(fontSize);
        const float left = cells(length(child->getPosLeft()), m_unit, true);
        const float width = cells(length(child->getWidth()), m_unit, true);
        const bool picture = field.type == INonContainer::TypePicture;
        field.column = std::min(position(picture ? left : whole(left / factor)), maximumCells);
        field.columns = cellCount(picture ? whole(width) : whole(width / factor));
        const float lines = whole(cells(length(child->getHeight()), m_unit, false));
        field.lines = lines > 1.0f ? std::min(lines, maximumCells) : 1.0f;
        Row& row = rows[top];
        if (row.fields.empty()) {
            row.top = top;
            row.fontSize = fontSize;
            row.fontColor = number(child->getFontColor());
            row.lineSpan = std::max(1.0f, std::ceil(factor - 0.01f));
        }
        row.fields.push_back(field);
    }
    for (auto& [top, row] : rows) {
        std::stable_sort(row.fields.begin(), row.fields.end(),
                         [](const Field& a, const Field& b) { return a.column < b.column; });
        band.rows.push_back(std::move(row));
    }
    std::stable_sort(band.bands.begin(), band.bands.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
    // The replacement link between two siblings, by their ids.
    for (std::size_t i = 0; i < band.bands.size(); ++i) {
        IContainer* replaced = band.bands[i].section;
        const QString replacingId = replaced ? replaced->getReplacingContainerId().trimmed() : QString();
        if (replacingId.isEmpty())
            continue;
        for (std::size_t j = 0; j < band.bands.size(); ++j) {
            if (j != i && band.bands[j].control->getId() == replacingId && band.bands[j].section &&
                band.bands[j].section->getReplacesContainerId().trimmed() == band.bands[i].control->getId()) {
                band.bands[i].replacedBy = static_cast<int>(j);
                band.bands[j].replaces = true;
            }
        }
    }
    return band;
}
