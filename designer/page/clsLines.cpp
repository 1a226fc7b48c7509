#include "clsLines.h"

#include "IGeneralControl.h"
#include "InterfaceCast.h"
#include "SlabArena.h"
#include "TraceText.h"
#include "UndoJournal.h"
#include "clsLine.h"
#include "clsUtilities.h"
#include "frmLog.h"

#include <algorithm>
#include <cmath>

clsLines::clsLines() : moLines(std::make_shared<clsCollectionObjects>()) {}

clsLines::~clsLines()
{
    // Rows may outlive the list in undo records.
    for (qint32 i = moLines->getCount(); i >= 1; --i)
        if (auto line = item(i))
            line->moIndex = nullptr;
    moLines->removeAll();
}

bool clsLines::attach(const std::shared_ptr<clsLine>& voLine)
{
    if (voLine->moIndex || !moLines->add(voLine, voLine->getId(), false, false))
        return false;
    clsLine& line = *voLine;
    line.moIndex = this;
    line.mlIndexOrder = ++mlAdded;
    indexTop(line);
    for (qint32 i = 1; i <= line.getCount(); ++i)
        if (auto c = line.item(i))
            controlJoined(line, CaseBlindKey(c->getId()));
    return true;
}

bool clsLines::detach(const std::shared_ptr<clsLine>& voLine)
{
    if (voLine->moIndex != this || !moLines->remove(voLine->getId()))
        return false;
    clsLine& line = *voLine;
    unindexTop(line, line.getLinePosTop());
    for (qint32 i = 1; i <= line.getCount(); ++i)
        if (auto c = line.item(i))
            controlLeft(line, CaseBlindKey(c->getId()));
    line.moIndex = nullptr;
    return true;
}

void clsLines::reserveMore(qint32 vlCount)
{
    if (vlCount <= 0)
        return;
    moLines->reserveMore(vlCount);
    const qsizetype needed = moRowsOfControl.size() + vlCount;
    if (needed > moRowsOfControl.capacity())
        moRowsOfControl.reserve(std::max(needed, 2 * moRowsOfControl.capacity()));
    const size_t rows = moRowsByTop.size() + size_t(vlCount);
    if (rows > moRowsByTop.capacity())
        moRowsByTop.reserve(std::max(rows, 2 * moRowsByTop.capacity()));
}

bool clsLines::restoreLine(const std::shared_ptr<clsLine>& voLine)
{
    return voLine && attach(voLine);
}

bool clsLines::dropLine(const std::shared_ptr<clsLine>& voLine)
{
    return voLine && detach(voLine);
}

void clsLines::controlJoined(clsLine& voLine, const CaseBlindKey& voId)
{
    RowsOfControl& rows = moRowsOfControl[voId];
    if (!rows.first)
        rows.first = &voLine;
    else
        rows.more.push_back(&voLine);
}

void clsLines::controlLeft(clsLine& voLine, const CaseBlindKey& voId)
{
    const auto found = moRowsOfControl.find(voId);
    if (found == moRowsOfControl.end())
        return;
    RowsOfControl& rows = found.value();
    rows.more.erase(std::remove(rows.more.begin(), rows.more.end(), &voLine), rows.more.end());
    if (rows.first != &voLine)
        return;
    if (rows.more.empty()) {
        moRowsOfControl.erase(found);
        return;
    }
    rows.first = rows.more.back();
    rows.more.pop_back();
}

std::vector<clsLines::RowAtTop>::const_iterator clsLines::firstRowAtOrBelow(float vsngTop) const
{
    return std::lower_bound(moRowsByTop.cbegin(), moRowsByTop.cend(), vsngTop,
                            [](const RowAtTop& row, float top) { return row.first < top; });
}

std::vector<clsLines::RowAtTop>::const_iterator clsLines::firstRowBelow(float vsngTop) const
{
    // At or below the lowest row, as a template is read top down: the end, without a search.
    if (moRowsByTop.empty() || !(vsngTop < moRowsByTop.back().first))
        return moRowsByTop.cend();
    return std::upper_bound(moRowsByTop.cbegin(), moRowsByTop.cend(), vsngTop,
                            [](float top, const RowAtTop& row) { return top < row.first; });
}

void clsLines::indexTop(clsLine& voLine)
{
    const float top = voLine.getLinePosTop();
    if (!std::isnan(top)) {
        moRowsByTop.insert(firstRowBelow(top), RowAtTop{top, &voLine});
    }
    if (voLine.getLineHeight() > msngTallest)
        msngTallest = voLine.getLineHeight();
}

void clsLines::unindexTop(clsLine& voLine, float vsngTop)
{
    if (std::isnan(vsngTop))
        return;
    const auto last = firstRowBelow(vsngTop);
    for (auto it = firstRowAtOrBelow(vsngTop); it != last; ++it)
        if (it->second == &voLine) {
            moRowsByTop.erase(it);
            return;
        }
}

void clsLines::rowMoved(clsLine& voLine, float vsngOldTop)
{
    const float top = voLine.getLinePosTop();
    if (top == vsngOldTop) {
        if (voLine.getLineHeight() > msngTallest)
            msngTallest = voLine.getLineHeight();
        return;
    }
    unindexTop(voLine, vsngOldTop);
    indexTop(voLine);
}

std::shared_ptr<clsLine> clsLines::item(qint32 vlPosition) const
{
    return interfaceCast<clsLine>(moLines->item(vlPosition));
}

std::shared_ptr<clsLine> clsLines::item(const QString& vsKey) const
{
    return interfaceCast<clsLine>(moLines->item(vsKey));
}

std::shared_ptr<clsLine> clsLines::findLastLine(float vsngBottom) const
{
    if (std::isnan(vsngBottom))
        return nullptr;
    auto it = firstRowAtOrBelow(vsngBottom);
    if (it == moRowsByTop.cbegin())
        return nullptr;
    --it;
    const float top = it->first;
    if (!(top > -1.0f))
        return nullptr;
    // Of rows at the same top the newest.
    clsLine* found = it->second;
    while (it != moRowsByTop.cbegin() && (--it)->first == top)
        if (it->second->mlIndexOrder > found->mlIndexOrder)
            found = it->second;
    return found->shared_from_this();
}

std::shared_ptr<clsLine> clsLines::findLineWhichOwnsControl(const std::shared_ptr<IGeneralControl>& voControl) const
{
    if (!voControl)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Designer.clsLines"));
    const auto rows = moRowsOfControl.constFind(CaseBlindKey(voControl->getId()));
    if (rows == moRowsOfControl.cend())
        return nullptr;
    clsLine* found = rows->first;
    for (clsLine* line : rows->more)
        if (line->mlIndexOrder > found->mlIndexOrder)
            found = line;
    return found->shared_from_this();
}

std::vector<std::shared_ptr<clsLine>> clsLines::linesWithTopIn(float vsngFrom, float vsngTo) const
{
    std::vector<clsLine*> found;
    if (!(vsngFrom < vsngTo))
        return {};
    for (auto it = firstRowAtOrBelow(vsngFrom); it != moRowsByTop.cend() && it->first < vsngTo; ++it)
        found.push_back(it->second);
    std::sort(found.begin(), found.end(), [](const clsLine* a, const clsLine* b) { return a->mlIndexOrder > b->mlIndexOrder; });
    std::vector<std::shared_ptr<clsLine>> lines;
    lines.reserve(found.size());
    for (clsLine* line : found)
        lines.push_back(line->shared_from_this());
    return lines;
}

std::shared_ptr<clsLine> clsLines::findLineWhichControlsPosition(float vsngValue) const
{
    if (std::isnan(vsngValue))
        return nullptr;
    clsLine* found = nullptr;
    // Rows by top from the position upwards, as far as the tallest row reaches.
    for (auto it = firstRowBelow(vsngValue); it != moRowsByTop.cbegin();) {
        --it;
        const float top = it->first;
        if (top + msngTallest <= vsngValue)
            break;
        clsLine* line = it->second;
        const float bottom = top + line->getLineHeight();
        if (bottom > vsngValue && vsngValue >= top && (!found || line->mlIndexOrder > found->mlIndexOrder))
            found = line;
    }
    return found ? found->shared_from_this() : nullptr;
}

std::shared_ptr<clsLine> clsLines::addLineIfNecessaryForPosition(float vsngPosTop, bool& vbReturnNewLine,
                                                                 const std::shared_ptr<IGeneralControl>& voControl,
                                                                 bool vbJournal)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
    auto owner = findLineWhichOwnsControl(voControl);
    const auto leaveOwner = [&] {
        owner->removeControl(voControl->getId());
        if (vbJournal)
            UndoJournal::backupLineData(interfaceCast<IObject>(voControl), UndoJournal::rowStore(),
                                        undoControlRemovedFromLine, owner);
        owner = nullptr;
    };
    if (owner && owner->getLinePosTop() != vsngPosTop)
        leaveOwner();
    auto found = findLineWhichControlsPosition(vsngPosTop);
    // Where rows overlap, the row answered for a top may be another than the one the control
    // stays on at that same top; it must not end on both.
    if (owner && owner != found)
        leaveOwner();
    return foundOrNewLine(vsngPosTop, found, vbReturnNewLine, vbJournal, log);
}

std::shared_ptr<clsLine> clsLines::lineForReadControl(float vsngPosTop, bool& vbReturnNewLine)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
    return foundOrNewLine(vsngPosTop, findLineWhichControlsPosition(vsngPosTop), vbReturnNewLine, false, log);
}

std::shared_ptr<clsLine> clsLines::foundOrNewLine(float vsngPosTop, const std::shared_ptr<clsLine>& voFound,
                                                  bool& vbReturnNewLine, bool vbJournal, frmLog& voLog)
{
    if (voFound) {
        vbReturnNewLine = false;
        addRowEntry(voLog, QLatin1String("Already Exists:Line Id="), voFound->getLinePosTop(),
                    voFound->getLineHeight());
        voLog.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
        return voFound;
    }
    vbReturnNewLine = true;
    // A read's rows are carved from its arena, beside their controls.
    auto line = makeSharedInArena<clsLine>();
    line->init(vsngPosTop, clsUtilities::instance()->generateUniqueId(0));
    line->setFontColor(0);
    line->setFontSize(0);
    line->addListenerLine(weak_from_this());
    if (!attach(line)) {
        voLog.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
        return nullptr;
    }
    if (vbJournal)
        UndoJournal::backupLineData(line, UndoJournal::rowStore(), undoLineAdded, moLines);
    addRowEntry(voLog, QLatin1String("New Line: Id="), line->getLinePosTop(), line->getLineHeight());
    voLog.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
    return line;
}

void clsLines::removeControlFromLine(const std::shared_ptr<IGeneralControl>& voControl)
{
    if (auto line = findLineWhichOwnsControl(voControl))
        line->removeControl(voControl->getId());
}

void clsLines::lineEmpty(const std::shared_ptr<clsEventLine>& voEvent)
{
    auto line = interfaceCast<clsLine>(voEvent->getSource());
    if (!line)
        throw RaisedError::vb(VbError::TypeMismatch, QStringLiteral("Designer.clsLines"));
    removeLine(line);
    UndoJournal::backupLineData(line, UndoJournal::rowStore(), undoLineRemoved, moLines);
}

void clsLines::removeLine(const std::shared_ptr<clsLine>& voLine)
{
    detach(voLine);
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsLines.removeLine()"));
    addRowEntry(log, QLatin1String("Line Id="), voLine->getLinePosTop(), voLine->getLineHeight());
    log.endEntryBlock(QStringLiteral("clsLines.removeLine()"));
}
