#include "frmListener.h"

#include "clsEventTemplate.h"
#include "clsUtilities.h"

#include <gtest/gtest.h>

namespace {
struct Size {
    float width;
    float height;
};
Size measure(frmListener& form, qint32 fontSize, const QString& text, bool round)
{
    Size size{-1, -1};
    form.calculateTextDimensions(fontSize, size.width, size.height, text, round);
    return size;
}
}

TEST(frmListener, MeasuresCourierNewInTheUnitItIsGiven)
{
    frmListener form;
    EXPECT_EQ(form.getEventsHandled(), 2);

    const Size twips = measure(form, 0, QStringLiteral("X"), false);
    EXPECT_FLOAT_EQ(twips.width, 120.0f) << "a cell of Courier New at 10 points, before any unit is set";

    form.setUnit(clsUtilities::UnitCharacters);
    struct Case {
        qint32 fontSize;
        float width;
        float height;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 2, 2}, Case{2, 2, 2}}) {
        const Size x = measure(form, c.fontSize, QStringLiteral("X"), true);
        EXPECT_EQ(x.width, c.width) << c.fontSize;
        EXPECT_EQ(x.height, c.height) << c.fontSize;
    }
    EXPECT_EQ(measure(form, 0, QStringLiteral("ABCDE"), false).width, 5.0f) << "whole cells stay whole";
    const Size lines = measure(form, 0, QStringLiteral("AB\nABCD\nA"), true);
    EXPECT_EQ(lines.width, 4.0f);
    EXPECT_EQ(lines.height, 3.0f) << "three lines of less than a cell each";

    form.setUnit(clsUtilities::UnitCentimetres);
    const Size cm = measure(form, 0, QStringLiteral("X"), false);
    EXPECT_NEAR(cm.width, 120.0 / 567.0, 1e-6);
    EXPECT_EQ(measure(form, 0, QStringLiteral("X"), true).width, 1.0f);
}

TEST(frmListener, AnswersATextRequestWithTheTextAndTheCharacter)
{
    frmListener form;
    form.setUnit(clsUtilities::UnitCharacters);
    auto request = std::make_shared<clsEventTemplate>();
    request->init(clsEventTemplate::RequestingTextDimensions, nullptr);
    request->setText(QStringLiteral("TOTAL"));
    request->setFontSize(1);
    request->setRoundValuesForCharacter(0.0);
    form.requestingTextDimensions(request);
    EXPECT_EQ(request->getX(), 10.0f);
    EXPECT_EQ(request->getY(), 2.0f);
    EXPECT_EQ(request->getCharacterWidth(), 2.0f);
    EXPECT_GT(request->getCharacterHeight(), 1.0f);
    EXPECT_LT(request->getCharacterHeight(), 2.0f) << "not rounded for the character";
    EXPECT_FALSE(request->getRequestWasSatisfied());
}

TEST(frmListener, TheCharacterCellFollowsTheFontTheUnitAndTheRounding)
{
    // One listener answering requests in turn, against a fresh one for each: a cell kept
    // from an earlier request must never answer for another font, unit or rounding.
    struct Step {
        qint32 unit;
        qint32 fontSize;
        bool round;
    };
    const Step steps[] = {{clsUtilities::UnitCharacters, 0, false}, {clsUtilities::UnitCharacters, 0, false},
                          {clsUtilities::UnitCharacters, 1, false}, {clsUtilities::UnitCharacters, 1, true},
                          {clsUtilities::UnitCentimetres, 1, true}, {clsUtilities::UnitCentimetres, 1, false},
                          {clsUtilities::UnitTwips, 2, false},      {clsUtilities::UnitCharacters, 0, false}};
    auto ask = [](frmListener& form, const Step& step) {
        form.setUnit(step.unit);
        auto request = std::make_shared<clsEventTemplate>();
        request->init(clsEventTemplate::RequestingTextDimensions, nullptr);
        request->setText(QStringLiteral("AB"));
        request->setFontSize(step.fontSize);
        request->setRoundValuesForCharacter(step.round);
        form.requestingTextDimensions(request);
        return Size{request->getCharacterWidth(), request->getCharacterHeight()};
    };
    frmListener reused;
    for (const Step& step : steps) {
        frmListener fresh;
        const Size expected = ask(fresh, step);
        const Size answered = ask(reused, step);
        EXPECT_EQ(answered.width, expected.width) << step.unit << " " << step.fontSize << " " << step.round;
        EXPECT_EQ(answered.height, expected.height) << step.unit << " " << step.fontSize << " " << step.round;
    }
}
