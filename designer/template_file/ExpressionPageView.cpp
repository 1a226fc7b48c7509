#include "ExpressionPageView.h"

#include "clsTemplatePage.h"

std::shared_ptr<clsDataFields> ExpressionPageView::getDataFields() const
{
    const auto page = moPage.lock();
    return page ? page->getDataFields() : nullptr;
}

std::shared_ptr<clsExpressions> ExpressionPageView::getExpressions() const
{
    const auto page = moPage.lock();
    return page ? page->getExpressions() : nullptr;
}
