#pragma once

#include "IPageExpressionBuilder.h"

#include <memory>

class clsExpressionBuilder;

// The expression editor model as the template page drives it. The evaluator it is given
// must be a PageExpressionEvaluator (made by ExpressionServices); any other raises 13.
class PageExpressionBuilder : public IPageExpressionBuilder {
public:
    PageExpressionBuilder();
    ~PageExpressionBuilder() override;

    void init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
              const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
              bool vbShowExpression) override;
    QString getExpressionValue() override;
    bool evaluateExpressionValue(const QString& vsValue) override;

private:
    std::unique_ptr<clsExpressionBuilder> moBuilder;
};
