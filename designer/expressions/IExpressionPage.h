#pragma once

#include "clsDataFields.h"
#include "clsExpressions.h"

#include <memory>

// What the expressions read of a template page: its data fields and its expressions. The
// template page implements it, so the evaluator needs nothing else of the page.
class IExpressionPage {
public:
    virtual ~IExpressionPage() = default;

    virtual std::shared_ptr<clsDataFields> getDataFields() const = 0;
    virtual std::shared_ptr<clsExpressions> getExpressions() const = 0;
};
