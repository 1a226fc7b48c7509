#include "clsLines.h"

#include "IGeneralControl.h"
#include "TraceText.h"
#include "UndoJournal.h"
#include "clsLine.h"
#include "clsUtilities.h"
#include "frmLog.h"

clsLines::clsLines() : moLines(std::make_shared<clsCollectionObjects>()) {}

clsLines::~clsLines()
{
    moLines->removeAll();
}

std::shared_ptr<clsLine> clsLines::item(qint32 vlPosition) const
{
    return std::dynamic_pointer_cast<clsLine>(moLines->item(vlPosition));
}

std::shared_ptr<clsLine> clsLines::item(const QString& vsKey) const
{
    return std::dynamic_pointer_cast<clsLine>(moLines->item(vsKey));
}

std::shared_ptr<clsLine> clsLines::findLastLine(float vsngBottom) const
{
    std::shared_ptr<clsLine> found;
    float bestTop = -1.0f;
    for (qint32 i = moLines->getCount(); i >= 1; --i) {
        auto line = item(i);
        if (line && line->getLinePosTop() > bestTop && line->getLinePosTop() < vsngBottom) {
            found = line;
            bestTop = line->getLinePosTop();
        }
    }
    return found;
}

std::shared_ptr<clsLine> clsLines::findLineWhichOwnsControl(const std::shared_ptr<IGeneralControl>& voControl) const
{
    if (!voControl)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Designer.clsLines"));
    const QString id = voControl->getId();
    for (qint32 i = moLines->getCount(); i >= 1; --i) {
        auto line = item(i);
        if (line && line->getItemWithKey(id))
            return line;
    }
    return nullptr;
}

std::shared_ptr<clsLine> clsLines::findLineWhichControlsPosition(float vsngValue) const
{
    for (qint32 i = moLines->getCount(); i >= 1; --i) {
        auto line = item(i);
        if (!line)
            continue;
        const float bottom = line->getLinePosTop() + line->getLineHeight();
        if (bottom > vsngValue && vsngValue >= line->getLinePosTop())
            return line;
    }
    return nullptr;
}

std::shared_ptr<clsLine> clsLines::addLineIfNecessaryForPosition(float vsngPosTop, bool& vbReturnNewLine,
                                                                 const std::shared_ptr<IGeneralControl>& voControl)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
    const auto store = UndoJournal::rowStore();
    if (auto owner = findLineWhichOwnsControl(voControl); owner && owner->getLinePosTop() != vsngPosTop) {
        owner->removeControl(voControl->getId());
        UndoJournal::backupLineData(std::dynamic_pointer_cast<IObject>(voControl), store, undoControlRemovedFromLine,
                                    owner);
    }
    if (auto line = findLineWhichControlsPosition(vsngPosTop)) {
        vbReturnNewLine = false;
        log.addEntry(QStringLiteral("Already Exists:Line Id=") + traceNumber(line->getLinePosTop()) +
                     QStringLiteral("Height=") + traceNumber(line->getLineHeight()));
        log.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
        return line;
    }
    vbReturnNewLine = true;
    auto line = std::make_shared<clsLine>();
    line->init(vsngPosTop, clsUtilities::instance()->generateUniqueId(0));
    line->setFontColor(0);
    line->setFontSize(0);
    line->addListenerLine(weak_from_this());
    if (!moLines->add(line, line->getId(), false, false)) {
        log.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
        return nullptr;
    }
    UndoJournal::backupLineData(line, store, undoLineAdded, moLines);
    log.addEntry(QStringLiteral("New Line: Id=") + traceNumber(line->getLinePosTop()) + QStringLiteral("Height=") +
                 traceNumber(line->getLineHeight()));
    log.endEntryBlock(QStringLiteral("clsLines.addLineIfNecessaryForPosition()"));
    return line;
}

void clsLines::removeControlFromLine(const std::shared_ptr<IGeneralControl>& voControl)
{
    if (auto line = findLineWhichOwnsControl(voControl))
        line->removeControl(voControl->getId());
}

void clsLines::lineEmpty(const std::shared_ptr<clsEventLine>& voEvent)
{
    auto line = std::dynamic_pointer_cast<clsLine>(voEvent->getSource());
    if (!line)
        throw RaisedError::vb(VbError::TypeMismatch, QStringLiteral("Designer.clsLines"));
    removeLine(line);
    UndoJournal::backupLineData(line, UndoJournal::rowStore(), undoLineRemoved, moLines);
}

void clsLines::removeLine(const std::shared_ptr<clsLine>& voLine)
{
    moLines->remove(voLine->getId());
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsLines.removeLine()"));
    log.addEntry(QStringLiteral("Line Id=") + traceNumber(voLine->getLinePosTop()) + QStringLiteral("Height=") +
                 traceNumber(voLine->getLineHeight()));
    log.endEntryBlock(QStringLiteral("clsLines.removeLine()"));
}
