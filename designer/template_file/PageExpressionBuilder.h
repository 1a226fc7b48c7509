#pragma once

#include "IPageExpressionBuilder.h"

#include <QString>

#include <functional>
#include <memory>

class PageExpressionEvaluator;

// The expression editor model as the template page drives it. The evaluator it is given
// must be a PageExpressionEvaluator (made by ExpressionServices); any other raises 13. A
// silent check evaluates the text with that evaluator and needs no window; showing the
// editor hands the whole edit to the dialog the designer's windows installed, and raises
// 91 when none was.
class PageExpressionBuilder : public IPageExpressionBuilder {
public:
    using Editor = std::function<std::shared_ptr<IPageExpressionBuilder>()>;
    // Process-wide; an empty function removes it.
    static void installEditor(Editor voEditor);

    void init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
              const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
              bool vbShowExpression) override;
    QString getExpressionValue() override;
    bool evaluateExpressionValue(const QString& vsValue) override;

private:
    std::shared_ptr<PageExpressionEvaluator> moEvaluator;
    std::shared_ptr<IPageExpressionBuilder> moEditor;
    QString msExpressionValue;
};
