#pragma once

#include <memory>

class clsEventParser;

// Receives the output messages of an expression parser.
class IListenerParser {
public:
    virtual ~IListenerParser() = default;

    virtual void newOutputMessage(const std::shared_ptr<clsEventParser>& voEvent) = 0;
};
