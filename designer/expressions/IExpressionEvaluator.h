#pragma once

#include "clsKeyValueList.h"

#include <QString>

#include <memory>

class IListenerParser;

// What the expression editor needs of an evaluator: validation of a text and the names
// of the constants a text may use.
class IExpressionEvaluator {
public:
    virtual ~IExpressionEvaluator() = default;

    virtual bool evaluateAtDesignTime(const QString& vsExpression) = 0;
    // The listener is not owned.
    virtual void addListenerParser(IListenerParser* voListener) = 0;
    // Key the constant's name, value its type name.
    virtual std::shared_ptr<clsKeyValueList> getConstants() = 0;
};
