#pragma once

#include "Variant.h"

#include <QString>

#include <memory>

// The utility library's copy-and-identify protocol that every model class answers.
class IObject {
public:
    virtual ~IObject() = default;

    virtual QString getClassIdAsString() = 0;
    virtual void copyObject(const std::shared_ptr<IObject>& voObjectToCopy, qint32 vlCopyWhat) = 0;
    virtual void copyToObject(const std::shared_ptr<IObject>& voCopyTo, qint32 vlCopyWhat) = 0;
    // Callers pass -1; nullptr when the class makes no copies.
    virtual std::shared_ptr<IObject> generateCopy(qint32 vlCopyWhat) = 0;
    virtual Variant getParameterValue(const QString& vsParameterName) = 0;
};
