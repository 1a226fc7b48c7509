#pragma once

#include "IExpressionPage.h"
#include "clsDataFields.h"
#include "clsExpressions.h"

#include <memory>

// A page that is only data fields and expressions.
class FixturePage : public IExpressionPage {
public:
    std::shared_ptr<clsDataFields> getDataFields() const override { return fields; }
    std::shared_ptr<clsExpressions> getExpressions() const override { return expressions; }

    std::shared_ptr<clsDataFields> fields = std::make_shared<clsDataFields>();
    std::shared_ptr<clsExpressions> expressions = std::make_shared<clsExpressions>();
};
