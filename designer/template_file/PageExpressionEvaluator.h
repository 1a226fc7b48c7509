#pragma once

#include "IExpressionEvaluator.h"
#include "IPageExpressionEvaluator.h"

#include <memory>

class clsExpressionsEvaluator;

// The expression evaluator as the template page and the expression editor drive it while
// a property's expression is edited: the page's requests go to one clsExpressionsEvaluator,
// and the editor validates through the same one.
class PageExpressionEvaluator : public IPageExpressionEvaluator, public IExpressionEvaluator {
public:
    PageExpressionEvaluator();
    ~PageExpressionEvaluator() override;

    void setTemplatePage(clsTemplatePage* voTemplatePage) override;
    void setControl(const std::shared_ptr<IGeneralControl>& voControl) override;
    void setProperty(const std::shared_ptr<IProperty>& voProperty) override;
    std::shared_ptr<clsCollectionObjects> getExtraData() override { return moExtraData; }
    void setMayUseAggregationFunctions(bool vbValue) override;
    void setMayUseLateEvaluationFunctions(bool vbValue) override;
    std::shared_ptr<clsStringList> getDataFieldsUsed() override;
    qint16 getNumOfAggregationFunctions() override;

    // The page's control tree, handed over under "Controls", reaches the evaluation.
    bool evaluateAtDesignTime(const QString& vsExpression) override;
    void addListenerParser(IListenerParser* voListener) override;
    std::shared_ptr<clsKeyValueList> getConstants() override;

private:
    std::shared_ptr<clsExpressionsEvaluator> moEvaluator;
    std::shared_ptr<clsCollectionObjects> moExtraData;
};
