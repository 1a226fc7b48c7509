#include "ExpressionServices.h"

#include "PageExpressionBuilder.h"
#include "PageExpressionEvaluator.h"

std::shared_ptr<IPageExpressionEvaluator> ExpressionServices::newEvaluator()
{
    return std::make_shared<PageExpressionEvaluator>();
}

std::shared_ptr<IPageExpressionBuilder> ExpressionServices::newBuilder()
{
    return std::make_shared<PageExpressionBuilder>();
}
