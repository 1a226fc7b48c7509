#include "frmListener.h"

#include "clsEventTemplate.h"
#include "clsUtilities.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(frmListener, LinesEndAtALineFeedWithOrWithoutTheReturnBeforeIt)
{
    frmListener form;
    const float cell = measure(form, 0, QStringLiteral("X"), false).width;
    const float line = measure(form, 0, QStringLiteral("X"), false).height;
    const float ret = measure(form, 0, QStringLiteral("\r"), false).width;
    ASSERT_GT(ret, 0.0f) << "a return that takes no room would show nothing of where it is counted";
    struct Case {
        QString text;
        float width;
        qint32 lines;
    };
    const Case cases[] = {{QString(), 0, 1},
                          {QStringLiteral("\n"), 0, 2},
                          {QStringLiteral("AB\r\nC"), 2 * cell, 2},
                          {QStringLiteral("A\rB"), 2 * cell + ret, 1},
                          {QStringLiteral("A\r\r\nBCD\r"), std::max(cell + ret, 3 * cell + ret), 2},
                          {QStringLiteral("ABC\n\r\n"), 3 * cell, 3},
                          {QStringLiteral("\U0001D11E\nA"), measure(form, 0, QStringLiteral("\U0001D11E"), false).width, 2}};
    for (const Case& c : cases) {
        const Size size = measure(form, 0, c.text, false);
        EXPECT_EQ(size.width, c.width) << c.text.toStdString();
        EXPECT_EQ(size.height, line * c.lines) << c.text.toStdString();
    }
}

TEST(frmListener, EveryMeasurerAnswersWhatTheFontItselfMeasures)
{
    // Measurers share what the process has measured: later ones, and ones made after the
    // installed fonts changed, must still answer each size's own metrics.
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(qRound(96 / 0.0254));
    surface.setDotsPerMeterY(qRound(96 / 0.0254));
    auto metricsOf = [&](qint32 fontSize) {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSizeF(clsUtilities::instance()->getRealFontSize(fontSize));
        return QFontMetrics(font, &surface);
    };
    struct Case {
        qint32 fontSize;
        QString character;
    };
    const Case cases[] = {{0, QStringLiteral("W")},          {1, QStringLiteral("W")},
                          {2, QStringLiteral("W")},          {0, QStringLiteral("\u00e9")},
                          {1, QStringLiteral("\u20ac")},     {0, QStringLiteral("\u4e2d")},
                          {0, QStringLiteral("\U0001D11E")}, {2, QStringLiteral("\U0001D11E")}};
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            emit qGuiApp->fontDatabaseChanged();
        frmListener form;
        for (const Case& c : cases) {
            const QFontMetrics metrics = metricsOf(c.fontSize);
            const Size size = measure(form, c.fontSize, c.character + QLatin1Char('\n') + c.character, false);
            EXPECT_EQ(size.width, metrics.horizontalAdvance(c.character) * 15.0f) << round << " " << c.fontSize;
            EXPECT_EQ(size.height, metrics.height() * 2 * 15.0f) << round << " " << c.fontSize;
        }
    }
}
