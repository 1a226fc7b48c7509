#pragma once

#include <QString>

#include <memory>

class IGeneralControl;
class IProperty;
class clsCollectionObjects;
class clsStringList;
class clsTemplatePage;

// What the page asks of the expression evaluator while an expression of a control
// property is edited: the context and permissions of the check, and what the last
// design-time evaluation found.
class IPageExpressionEvaluator {
public:
    virtual ~IPageExpressionEvaluator() = default;

    virtual void setTemplatePage(clsTemplatePage* voTemplatePage) = 0;
    virtual void setControl(const std::shared_ptr<IGeneralControl>& voControl) = 0;
    virtual void setProperty(const std::shared_ptr<IProperty>& voProperty) = 0;
    // Named objects handed to the evaluation; the page adds its control tree as "Controls".
    virtual std::shared_ptr<clsCollectionObjects> getExtraData() = 0;
    virtual void setMayUseAggregationFunctions(bool vbValue) = 0;
    virtual void setMayUseLateEvaluationFunctions(bool vbValue) = 0;
    virtual std::shared_ptr<clsStringList> getDataFieldsUsed() = 0;
    virtual qint16 getNumOfAggregationFunctions() = 0;
};
