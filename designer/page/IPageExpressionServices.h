#pragma once

#include <memory>

class IPageExpressionBuilder;
class IPageExpressionEvaluator;

// Makes a fresh evaluator and editor model for every expression edit of the page.
class IPageExpressionServices {
public:
    virtual ~IPageExpressionServices() = default;

    virtual std::shared_ptr<IPageExpressionEvaluator> newEvaluator() = 0;
    virtual std::shared_ptr<IPageExpressionBuilder> newBuilder() = 0;
};
