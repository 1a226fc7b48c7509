#pragma once

#include "IExpressionPage.h"

#include <memory>

class clsTemplatePage;

// A template page as the expression evaluator reads it. Not owning: once the page is
// gone it answers nothing, and the evaluator fails on it instead of keeping it alive.
class ExpressionPageView : public IExpressionPage {
public:
    explicit ExpressionPageView(std::weak_ptr<clsTemplatePage> voPage) : moPage(std::move(voPage)) {}

    std::shared_ptr<clsDataFields> getDataFields() const override;
    std::shared_ptr<clsExpressions> getExpressions() const override;

private:
    std::weak_ptr<clsTemplatePage> moPage;
};
