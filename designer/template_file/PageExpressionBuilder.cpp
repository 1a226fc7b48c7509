#include "PageExpressionBuilder.h"

#include "PageExpressionEvaluator.h"
#include "RaisedError.h"
#include "clsExpressionBuilder.h"
#include "frmExpressionBuilder.h"

PageExpressionBuilder::PageExpressionBuilder()
    : moBuilder(std::make_unique<clsExpressionBuilder>(std::make_unique<frmExpressionBuilder>()))
{
}

PageExpressionBuilder::~PageExpressionBuilder() = default;

void PageExpressionBuilder::init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
                                 const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
                                 bool vbShowExpression)
{
    auto evaluator = std::dynamic_pointer_cast<PageExpressionEvaluator>(voExpressionEvaluator);
    if (!evaluator)
        throw RaisedError::vb(voExpressionEvaluator ? VbError::TypeMismatch : VbError::ObjectVariableNotSet,
                              QStringLiteral("Designer.PageExpressionBuilder.init"));
    moBuilder->init(evaluator, voDataFields, vsExpressionValue, vbShowExpression);
}

QString PageExpressionBuilder::getExpressionValue()
{
    return moBuilder->getExpressionValue();
}

bool PageExpressionBuilder::evaluateExpressionValue(const QString& vsValue)
{
    return moBuilder->evaluateExpressionValue(vsValue);
}
