#pragma once

#include "Dispatch.h"
#include "clsKeyValueList.h"

#include <memory>

// The constants that template expressions may use, readable by name as members of the
// object (the expression engine exposes them as globals).
class clsConstants : public Dispatch {
public:
    static constexpr qint32 FONT_COURIER_NEW = 1;
    static constexpr qint32 FONT_SIZE_SMALL = 0;
    static constexpr qint32 FONT_SIZE_MEDIUM = 1;
    static constexpr qint32 FONT_SIZE_BIG = 2;
    static constexpr qint32 COLOR_BLACK = 0;
    static constexpr qint32 COLOR_RED = 255;

    clsConstants();

    QString typeName() const override { return QStringLiteral("clsConstants"); }

    // A new list: key the constant's name, value its type name.
    std::shared_ptr<clsKeyValueList> getConstantsList() const;
};
