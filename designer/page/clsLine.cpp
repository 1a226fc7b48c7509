#include "clsLine.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerLine.h"
#include "InterfaceCast.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "clsEventLine.h"
#include "clsLines.h"

#include <algorithm>

clsLine::clsLine() = default;

clsLine::~clsLine()
{
    moFirstControl.reset();
    moControls.clear();
}

void clsLine::init(float vsngValue, const QString& vsId)
{
    msId = vsId;
    setLinePosTop(vsngValue);
}

bool clsLine::addControl(const std::shared_ptr<IGeneralControl>& voControl)
{
    try {
        // The class-keyed cast: rows take controls of a few classes by the thousand.
        if (!interfaceCast<IObject>(voControl))
            return false;
        const CaseBlindKey key(voControl->getId());
        if (find(key) != moControls.cend())
            return false;
        moControls.push_back(RowControl{key, voControl});
        if (moIndex)
            moIndex->controlJoined(*this, key);
        if (moControls.size() == 1) {
            mlFontColor = voControl->getFontColor()->getValue().toLong();
            mlFontSize = voControl->getFontSize()->getValue().toLong();
            moFirstControl = voControl;
        }
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsLine.addControl");
        return false;
    }
}

clsLine::RowControls::const_iterator clsLine::find(const CaseBlindKey& voKey) const
{
    return std::find_if(moControls.cbegin(), moControls.cend(), [&](const RowControl& c) { return c.key == voKey; });
}

std::shared_ptr<IGeneralControl> clsLine::item(qint32 vlPosition) const
{
    if (vlPosition < 1 || vlPosition > getCount())
        return nullptr;
    return moControls[vlPosition - 1].control;
}

std::shared_ptr<IGeneralControl> clsLine::item(const QString& vsKey) const
{
    const auto found = find(CaseBlindKey(vsKey));
    return found == moControls.cend() ? nullptr : found->control;
}

bool clsLine::removeControl(const QString& vsKey)
{
    const CaseBlindKey key(vsKey);
    const auto found = find(key);
    const bool removed = found != moControls.cend();
    if (removed)
        moControls.erase(found);
    if (removed && moIndex)
        moIndex->controlLeft(*this, key);
    if (removed && moControls.empty()) {
        moFirstControl.reset();
        dispatchEvent(clsEventLine::LineEmpty);
    }
    return removed;
}

void clsLine::setLinePosTop(float vsngValue)
{
    const float old = msngLinePosTop;
    msngLinePosTop = vsngValue;
    if (moIndex)
        moIndex->rowMoved(*this, old);
}

void clsLine::setLineHeight(float vsngValue)
{
    msngLineHeight = vsngValue;
    if (moIndex)
        moIndex->rowMoved(*this, msngLinePosTop);
}

std::shared_ptr<IGeneralControl> clsLine::getControlDifferentOf(const std::shared_ptr<IGeneralControl>& voControl) const
{
    if (getCount() < 2)
        return nullptr;
    auto first = item(1);
    if (first && voControl && first->getId() != voControl->getId())
        return first;
    return item(2);
}

void clsLine::dispatchEvent(qint32 vlEventType)
{
    auto listener = moListener.lock();
    if (!listener)
        return;
    auto event = std::make_shared<clsEventLine>();
    event->init(vlEventType, shared_from_this());
    IListenerLine::deliver(listener.get(), event);
}
