#include "clsTemplateParser.h"

#include "clsExpressionsEvaluator.h"
#include "clsTemplatePage.h"

clsTemplateParser::clsTemplateParser() = default;

clsTemplateParser::~clsTemplateParser() = default;

void clsTemplateParser::setExpressionsEvaluator(std::shared_ptr<clsExpressionsEvaluator> voEvaluator)
{
    moExpressionsEvaluator = std::move(voEvaluator);
}

std::shared_ptr<clsExpressionsEvaluator> clsTemplateParser::getExpressionsEvaluator() const
{
    return moExpressionsEvaluator;
}
