#pragma once

#include <memory>

class clsEventNonContainer;

// Measures a leaf control's text at the event's font size: setX with the printed width
// (setY with the height, if it likes).
class IListenerNonContainer {
public:
    virtual ~IListenerNonContainer() = default;

    virtual void requestingTextDimensions(const std::shared_ptr<clsEventNonContainer>& voEvent) = 0;
};
