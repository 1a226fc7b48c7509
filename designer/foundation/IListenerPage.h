#pragma once

#include "clsEventPage.h"

#include <memory>

// Asked to apply new page settings; accept new value false refuses them.
class IListenerPage {
public:
    virtual ~IListenerPage() = default;

    virtual void resizePage(const std::shared_ptr<clsEventPage>& voEvent) = 0;
};
