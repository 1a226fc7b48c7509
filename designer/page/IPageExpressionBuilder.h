#pragma once

#include <QString>

#include <memory>

class IPageExpressionEvaluator;
class clsDataFields;

// The expression editor model as the page drives it: init checks the initial text and,
// when asked, shows the modal editor; afterwards the confirmed text (or, after Cancel, the
// initial one) is the expression value.
class IPageExpressionBuilder {
public:
    virtual ~IPageExpressionBuilder() = default;

    virtual void init(const std::shared_ptr<IPageExpressionEvaluator>& voExpressionEvaluator,
                      const std::shared_ptr<clsDataFields>& voDataFields, const QString& vsExpressionValue,
                      bool vbShowExpression) = 0;
    virtual QString getExpressionValue() = 0;
    // True when the text passes the design-time evaluation.
    virtual bool evaluateExpressionValue(const QString& vsValue) = 0;
};
