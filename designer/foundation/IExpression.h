#pragma once

#include "Variant.h"

#include <QString>

#include <memory>

class clsStringList;

// The members of an expression record as an interface. The record, clsExpression, does not
// implement it, and nothing reaches an expression through it.
class IExpression {
public:
    virtual ~IExpression() = default;

    virtual bool init(const QString& vsId, const QString& vsValue) = 0;
    virtual std::shared_ptr<clsStringList> getControlsProperties() = 0;
    virtual std::shared_ptr<clsStringList> getDataFieldsUsed() = 0;
    virtual QString getId() = 0;
    virtual QString getName() = 0;
    virtual bool setName(const QString& vsName) = 0;
    virtual Variant getResult() = 0;
    virtual bool setResult(const Variant& vvntValue) = 0;
    virtual qint32 getState() = 0;
    virtual bool setState(qint32 vValue) = 0;
    virtual bool getUsesAggregationFunctions() = 0;
    virtual QString getValue() = 0;
    virtual bool setValue(const QString& vsValue) = 0;
};
