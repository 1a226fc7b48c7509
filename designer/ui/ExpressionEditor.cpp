#include "ExpressionEditor.h"

#include "PageExpressionBuilder.h"
#include "PageExpressionEvaluator.h"
#include "RaisedError.h"
#include "clsExpressionBuilder.h"
#include "frmExpressionBuilder.h"

ExpressionEditor::ExpressionEditor()
    : moBuilder(std::make_unique<clsExpressionBuilder>(std::make_unique<frmExpressionBuilder>()))
{
}

ExpressionEditor::~ExpressionEditor() = default;

void ExpressionEditor::install()
{
    PageExpressionBuilder::installEditor([] { return std::make_shared<ExpressionEditor>(); });
}

void ExpressionEditor::init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
                            const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
                            bool vbShowExpression)
{
    auto evaluator = std::dynamic_pointer_cast<PageExpressionEvaluator>(voExpressionEvaluator);
    if (!evaluator)
        throw RaisedError::vb(voExpressionEvaluator ? VbError::TypeMismatch : VbError::ObjectVariableNotSet,
                              QStringLiteral("Designer.ExpressionEditor.init"));
    moBuilder->init(evaluator, voDataFields, vsExpressionValue, vbShowExpression);
}

QString ExpressionEditor::getExpressionValue()
{
    return moBuilder->getExpressionValue();
}

bool ExpressionEditor::evaluateExpressionValue(const QString& vsValue)
{
    return moBuilder->evaluateExpressionValue(vsValue);
}
