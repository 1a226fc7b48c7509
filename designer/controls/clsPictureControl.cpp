#include "clsPictureControl.h"

#include "ErrorHandling.h"

#include <cmath>

clsPictureControl::clsPictureControl()
    : LeafControl(QStringLiteral("clsPictureControl"), textTable(), true, false)
{
}

std::span<const ControlBase::ListStep> clsPictureControl::listSteps() const
{
    using K = PropertyKey;
    static const ListStep steps[] = {
        {K::textJustification, {}, {}},
        {K::value, false, false},
        {K::lineBreak, {}, {}},
        {K::fontColor, {}, {}},
        {K::fontName, {}, {}},
        {K::fontSize, {}, {}},
        {K::height, false, {}},
        {K::mayGrowHorizontally, {}, {}},
        {K::mayGrowVertically, {}, {}},
        {K::name, false, {}},
        {K::posLeft, false, {}},
        {K::posTop, false, {}},
        {K::visible, {}, false},
        {K::width, false, {}},
    };
    return steps;
}

std::shared_ptr<LeafControl> clsPictureControl::makeEmpty() const
{
    return std::make_shared<clsPictureControl>();
}

QString clsPictureControl::getValueAsFormattedString()
{
    return ErrorHandling::orNeutral(QString(), [this] { return valueText(); });
}

bool clsPictureControl::valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired)
{
    return ErrorHandling::orNeutral(false, [&] {
        viNumberOfLinesRequired = Variant(std::floor(getHeight()->getValue().toSingle())).toInteger();
        if (getHeight()->getValue().toSingle() > viNumberOfLinesRequired)
            viNumberOfLinesRequired = Variant(qint32(viNumberOfLinesRequired) + 1).toInteger();
        return true;
    });
}
