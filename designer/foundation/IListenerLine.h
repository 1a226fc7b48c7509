#pragma once

#include "clsEventLine.h"

#include <memory>

// Told by a text row: type 1 events go to lineEmpty, type 2 to
// controlHasADifferentFontSize.
class IListenerLine {
public:
    virtual ~IListenerLine() = default;

    virtual void controlHasADifferentFontSize(const std::shared_ptr<clsEventLine>& voEvent) = 0;
    virtual void lineEmpty(const std::shared_ptr<clsEventLine>& voEvent) = 0;

    // Hands the event to the member of its type; other types go nowhere.
    static void deliver(IListenerLine* voListener, const std::shared_ptr<clsEventLine>& voEvent);
};
