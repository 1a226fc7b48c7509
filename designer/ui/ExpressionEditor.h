#pragma once

#include "IPageExpressionBuilder.h"

#include <memory>

class clsExpressionBuilder;

// The expression dialog for a template page's edits: the editor model with its window.
// install() makes it the editor every page shows (PageExpressionBuilder::installEditor).
class ExpressionEditor : public IPageExpressionBuilder {
public:
    ExpressionEditor();
    ~ExpressionEditor() override;

    static void install();

    // The evaluator must be a PageExpressionEvaluator; any other raises 13.
    void init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
              const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
              bool vbShowExpression) override;
    QString getExpressionValue() override;
    bool evaluateExpressionValue(const QString& vsValue) override;

private:
    std::unique_ptr<clsExpressionBuilder> moBuilder;
};
