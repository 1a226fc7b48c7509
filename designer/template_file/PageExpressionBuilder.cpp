#include "PageExpressionBuilder.h"

#include "PageExpressionEvaluator.h"
#include "RaisedError.h"

namespace {
PageExpressionBuilder::Editor& installed()
{
    static PageExpressionBuilder::Editor editor;
    return editor;
}
}

void PageExpressionBuilder::installEditor(Editor voEditor)
{
    installed() = std::move(voEditor);
}

void PageExpressionBuilder::init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
                                 const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
                                 bool vbShowExpression)
{
    const QString source = QStringLiteral("Designer.PageExpressionBuilder.init");
    auto evaluator = std::dynamic_pointer_cast<PageExpressionEvaluator>(voExpressionEvaluator);
    if (!evaluator)
        throw RaisedError::vb(voExpressionEvaluator ? VbError::TypeMismatch : VbError::ObjectVariableNotSet, source);
    moEvaluator = evaluator;
    msExpressionValue = vsExpressionValue;
    moEditor.reset();
    if (!vbShowExpression)
        return;
    if (installed())
        moEditor = installed()();
    if (!moEditor)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    moEditor->init(evaluator, voDataFields, vsExpressionValue, true);
}

QString PageExpressionBuilder::getExpressionValue()
{
    return moEditor ? moEditor->getExpressionValue() : msExpressionValue;
}

bool PageExpressionBuilder::evaluateExpressionValue(const QString& vsValue)
{
    if (moEditor)
        return moEditor->evaluateExpressionValue(vsValue);
    bool valid = false;
    try {
        valid = moEvaluator && moEvaluator->evaluateAtDesignTime(vsValue);
    } catch (...) {
        valid = false;
    }
    if (valid)
        msExpressionValue = vsValue;
    return valid;
}
