#pragma once

#include "IPageExpressionServices.h"

// The real expression evaluator and editor for a template page's expression edits:
// install one with clsTemplatePage::setExpressionServices on every page that is edited.
class ExpressionServices : public IPageExpressionServices {
public:
    std::shared_ptr<IPageExpressionEvaluator> newEvaluator() override;
    std::shared_ptr<IPageExpressionBuilder> newBuilder() override;
};
