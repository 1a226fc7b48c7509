#pragma once

// The listener that a printer may be given; no member of it is called.
class IListenerRealPrinter {
public:
    virtual ~IListenerRealPrinter() = default;
};
