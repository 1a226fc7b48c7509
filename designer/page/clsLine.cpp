#include "clsLine.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerLine.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "clsEventLine.h"

clsLine::clsLine() : moControls(std::make_shared<clsCollectionObjects>()) {}

clsLine::~clsLine()
{
    moFirstControl.reset();
    moControls->removeAll();
}

void clsLine::init(float vsngValue, const QString& vsId)
{
    msngLinePosTop = vsngValue;
    msId = vsId;
}

bool clsLine::addControl(const std::shared_ptr<IGeneralControl>& voControl)
{
    try {
        auto object = std::dynamic_pointer_cast<IObject>(voControl);
        if (!object)
            return false;
        if (!moControls->add(object, voControl->getId(), false, false))
            return false;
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
    if (removed && moControls->getCount() == 0) {
        moFirstControl.reset();
        dispatchEvent(clsEventLine::LineEmpty);
    }
    return removed;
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
