#pragma once

#include "IProperty.h"

#include <QString>

#include <memory>

// What a section has beyond IGeneralControl: its type, its print rules and the ids of
// section replacement.
class IContainer {
public:
    static constexpr qint32 TypeStatic = 0;
    static constexpr qint32 TypeLoop = 1;
    static constexpr qint32 TypeLoopRow = 2; // a static section holding one row of a loop section

    virtual ~IContainer() = default;

    virtual std::shared_ptr<IProperty> getDoublePrint() = 0;
    virtual std::shared_ptr<IProperty> getMayShift() = 0;
    // The section this one replaces; empty when none.
    virtual QString getReplacesContainerId() = 0;
    // Stored unchanged.
    virtual bool setReplacesContainerId(const QString& vsValue) = 0;
    // The section that replaces this one; empty when none.
    virtual QString getReplacingContainerId() = 0;
    virtual bool setReplacingContainerId(const QString& vsValue) = 0;
    virtual qint32 getType() = 0;
    // A static section takes any value, a loop section stays a loop; callers ignore the answer.
    virtual bool setType(qint32 vValue) = 0;
};
