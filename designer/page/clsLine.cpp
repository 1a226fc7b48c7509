#include "clsLine.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerLine.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "clsEventLine.h"
#include "clsLines.h"

clsLine::clsLine() : moControls(std::make_shared<clsCollectionObjects>()) {}

clsLine::~clsLine()
{
    moFirstControl.reset();
    moControls->removeAll();
}

void clsLine::init(float vsngValue, const QString& vsId)
{
    msId = vsId;
    setLinePosTop(vsngValue);
}

bool clsLine::addControl(const std::shared_ptr<IGeneralControl>& voControl)
{
    try {
        auto object = std::dynamic_pointer_cast<IObject>(voControl);
        if (!object)
            return false;
        const QString id = voControl->getId();
        if (!moControls->add(object, id, false, false))
            return false;
        if (moIndex)
            moIndex->controlJoined(*this, id);
        if (moControls->getCount() == 1) {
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

std::shared_ptr<IGeneralControl> clsLine::item(qint32 vlPosition) const
{
    return std::dynamic_pointer_cast<IGeneralControl>(moControls->item(vlPosition));
}

std::shared_ptr<IGeneralControl> clsLine::item(const QString& vsKey) const
{
    return std::dynamic_pointer_cast<IGeneralControl>(moControls->item(vsKey));
}

bool clsLine::removeControl(const QString& vsKey)
{
    const bool removed = moControls->remove(vsKey);
    if (removed && moIndex)
        moIndex->controlLeft(*this, vsKey);
    if (removed && moControls->getCount() == 0) {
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
