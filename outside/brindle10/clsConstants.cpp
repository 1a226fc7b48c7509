#include "clsConstants.h"

namespace {
struct Constant {
    const char* name;
    qint32 value;
};

constexpr Constant constants[] = {
    {"FONT_COURIER_NEW", clsConstants::FONT_COURIER_NEW}, {"FONT_SIZE_SMALL", clsConstants::FONT_SIZE_SMALL},
    {"FONT_SIZE_MEDIUM", clsConstants::FONT_SIZE_MEDIUM}, {"FONT_SIZE_BIG", clsConstants::FONT_SIZE_BIG},
    {"COLOR_BLACK", clsConstants::COLOR_BLACK},           {"COLOR_RED", clsConstants::COLOR_RED},
};
}

clsConstants::clsConstants()
{
    for (const Constant& c : constants) {
        const qint32 value = c.value;
        defineProperty(QLatin1String(c.name), [value] { return Variant(value); });
    }
}

std::shared_ptr<clsKeyValueList> clsConstants::getConstantsList() const
{
    auto list = std::make_shared<clsKeyValueList>();
    for (const Constant& c : constants)
        list->add(QLatin1String(c.name), QStringLiteral("Long"));
    return list;
}
