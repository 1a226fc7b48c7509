#include "PageExpressionEvaluator.h"

#include "ExpressionPageView.h"
#include "clsCollectionObjects.h"
#include "clsExpressionsEvaluator.h"
#include "clsTemplatePage.h"

namespace {
const QString controlsKey = QStringLiteral("Controls");
}

PageExpressionEvaluator::PageExpressionEvaluator()
    : moEvaluator(std::make_shared<clsExpressionsEvaluator>()), moExtraData(std::make_shared<clsCollectionObjects>())
{
}

PageExpressionEvaluator::~PageExpressionEvaluator() = default;

void PageExpressionEvaluator::setTemplatePage(clsTemplatePage* voTemplatePage)
{
    moEvaluator->setTemplatePage(
        voTemplatePage ? std::make_shared<ExpressionPageView>(voTemplatePage->weak_from_this()) : nullptr);
}

void PageExpressionEvaluator::setControl(const std::shared_ptr<IGeneralControl>& voControl)
{
    moEvaluator->setControl(voControl);
}

void PageExpressionEvaluator::setProperty(const std::shared_ptr<IProperty>& voProperty)
{
    moEvaluator->setProperty(voProperty);
}

void PageExpressionEvaluator::setMayUseAggregationFunctions(bool vbValue)
{
    moEvaluator->setMayUseAggregationFunctions(vbValue);
}

void PageExpressionEvaluator::setMayUseLateEvaluationFunctions(bool vbValue)
{
    moEvaluator->setMayUseLateEvaluationFunctions(vbValue);
}

std::shared_ptr<clsStringList> PageExpressionEvaluator::getDataFieldsUsed()
{
    return moEvaluator->getDataFieldsUsed();
}

qint16 PageExpressionEvaluator::getNumOfAggregationFunctions()
{
    return moEvaluator->getNumOfAggregationFunctions();
}

bool PageExpressionEvaluator::evaluateAtDesignTime(const QString& vsExpression)
{
    auto extra = moEvaluator->getExtraData();
    extra->remove(controlsKey);
    if (auto controls = moExtraData->item(controlsKey))
        extra->add(ExtraDataItem(controls), controlsKey);
    return moEvaluator->evaluateAtDesignTime(vsExpression);
}

void PageExpressionEvaluator::addListenerParser(IListenerParser* voListener)
{
    moEvaluator->addListenerParser(voListener);
}

std::shared_ptr<clsKeyValueList> PageExpressionEvaluator::getConstants()
{
    return moEvaluator->getConstants();
}
