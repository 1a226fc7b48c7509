#pragma once

#include "IPageExpressionBuilder.h"
#include "IPageExpressionEvaluator.h"
#include "IPageExpressionServices.h"
#include "clsCollectionObjects.h"
#include "clsStringList.h"

#include <memory>

// Expression services under which every text passes the silent check: for the page tests that
// bind expressions without an evaluator.
struct AcceptingEvaluator : IPageExpressionEvaluator {
    void setTemplatePage(clsTemplatePage*) override {}
    void setControl(const std::shared_ptr<IGeneralControl>&) override {}
    void setProperty(const std::shared_ptr<IProperty>&) override {}
    std::shared_ptr<clsCollectionObjects> getExtraData() override { return extra; }
    void setMayUseAggregationFunctions(bool) override {}
    void setMayUseLateEvaluationFunctions(bool) override {}
    std::shared_ptr<clsStringList> getDataFieldsUsed() override { return nullptr; }
    qint16 getNumOfAggregationFunctions() override { return 0; }
    std::shared_ptr<clsCollectionObjects> extra = std::make_shared<clsCollectionObjects>();
};
struct AcceptingBuilder : IPageExpressionBuilder {
    void init(const std::shared_ptr<IPageExpressionEvaluator>&, const std::shared_ptr<clsDataFields>&, const QString& text,
              bool) override
    {
        value = text;
    }
    QString getExpressionValue() override { return value; }
    bool evaluateExpressionValue(const QString&) override { return true; }
    QString value;
};
struct AcceptingServices : IPageExpressionServices {
    std::shared_ptr<IPageExpressionEvaluator> newEvaluator() override { return std::make_shared<AcceptingEvaluator>(); }
    std::shared_ptr<IPageExpressionBuilder> newBuilder() override { return std::make_shared<AcceptingBuilder>(); }
};
