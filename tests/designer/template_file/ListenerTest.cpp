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

TEST(frmListener, TheCharacterOfARequestIsXMeasuredInTheUnitOfTheMoment)
{
    frmListener form;
    auto request = std::make_shared<clsEventTemplate>();
    request->init(clsEventTemplate::RequestingTextDimensions, nullptr);
    request->setText(QStringLiteral("A"));
    // Each unit twice, so the second request of a font size reuses what the first one kept.
    for (const qint32 unit : {clsUtilities::UnitTwips, clsUtilities::UnitCharacters, clsUtilities::UnitInches,
                              clsUtilities::UnitCentimetres, clsUtilities::UnitCharacters}) {
        form.setUnit(unit);
        for (const qint32 fontSize : {0, 1, 2, 0}) {
            for (const bool round : {false, true}) {
                request->setFontSize(fontSize);
                request->setRoundValuesForCharacter(round ? 1.0 : 0.0);
                form.requestingTextDimensions(request);
                const Size x = measure(form, fontSize, QStringLiteral("X"), round);
                EXPECT_EQ(request->getCharacterWidth(), x.width) << unit << " " << fontSize << " " << round;
                EXPECT_EQ(request->getCharacterHeight(), x.height) << unit << " " << fontSize << " " << round;
            }
        }
    }
}
