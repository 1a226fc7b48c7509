#include "ControlValues.h"
#include "ErrorOf.h"
#include "FixedCellMeasurer.h"
#include "RecordingSurface.h"
#include "TemplatePrintEngine.h"
#include "TicketBuilder.h"
#include "TicketLayout.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsPrinterPreviewDesignTime.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsUtilities.h"

#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {
// A receipt of 40 x 30 characters: a header section (rows 0 and 1), a loop section whose
// one loop row is line 3, and a footer at line 8.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        header = section(0, 0, 3);
        label(2, 0, 6, QStringLiteral("SHOP"));
        ASSERT_TRUE(field(10, 1, QStringLiteral("Customer")));
        loop = section(3, 1, 5);
        auto row = section(3, 2, 1);
        ASSERT_TRUE(header && loop && row);
        ASSERT_TRUE(field(0, 3, QStringLiteral("Item")));
        ASSERT_TRUE(field(10, 3, QStringLiteral("Price")));
        footer = section(8, 0, 2);
        label(0, 8, 5, QStringLiteral("TOTAL"));
    }

    std::shared_ptr<IGeneralControl> section(float top, qint32 type, float height)
    {
        return ticket.section(top, type, height);
    }
    std::shared_ptr<IGeneralControl> label(float left, float top, float width, const QString& text,
                                           qint32 type = INonContainer::TypeLabel)
    {
        return ticket.label(left, top, width, text, type);
    }
    std::shared_ptr<IGeneralControl> field(float left, float top, const QString& id)
    {
        bool raise = false;
        return page->createNonContainer(left, top, 1, 1, INonContainer::TypeDataTextBox, id, raise);
    }
    void hand(const QList<QStringList>& rows)
    {
        engine.beginData();
        for (const QStringList& row : rows) {
            engine.setDataFieldValue(QStringLiteral("customer"), row.value(0), 8, 6);
            engine.setDataFieldValue(QStringLiteral("Item"), row.value(1), 8, 8);
            engine.setDataFieldValue(QStringLiteral("Price"), row.value(2).toDouble(), 5, 5);
            engine.endDataRow();
        }
    }
    // Prints as the preview does; printed() then holds the lines up to the last that is not empty.
    void print()
    {
        ticket.load(engine);
        m_printed = ticket.printWith(engine);
    }
    QStringList printed() const { return m_printed; }

    TicketBuilder ticket{{{QStringLiteral("Customer"), 8, QStringLiteral("?"), 6},
                          {QStringLiteral("Item"), 8, QString(), 8},
                          {QStringLiteral("Price"), 5, 0, 5}}};
    std::shared_ptr<clsTemplatePage>& page = ticket.page;
    std::shared_ptr<IGeneralControl> header, loop, footer;
    TemplatePrintEngine engine;
    std::shared_ptr<RecordingSurface>& surface = ticket.surface;
    QStringList m_printed;
};
}

TEST_F(EngineTest, LoopRowsRepeatPerDataRowAndPushTheFooterDown)
{
    hand({{"Ann", "Bread", "2.5"}, {"Bob", "Milk", "1"}, {"Cy", "Eggs", "3"}});
    print();
    const QStringList expected = {
        QStringLiteral("  SHOP  "),
        QStringLiteral("          Ann   "),
        QString(),
        QStringLiteral("Bread     2.5  "),
        QStringLiteral("Milk      1    "),
        QStringLiteral("Eggs      3    "),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("TOTAL"),
    };
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(surface->lines.size(), 30) << "the page is filled to its height";
    EXPECT_EQ(surface->calls.first(), QStringLiteral("page 1 40x30"));
}

TEST_F(EngineTest, DataTextsAreCutToTheirFieldWidth)
{
    hand({{"Alexandra", "Wholemeal bread", "12345678"}});
    print();
    EXPECT_EQ(printed().value(1), QStringLiteral("          Alexan"));
    EXPECT_EQ(printed().value(3), QStringLiteral("Wholemea  12345"));
}

TEST_F(EngineTest, WithoutDataRowsTheLoopPrintsNothingAndTheFooterMovesUp)
{
    hand({});
    print();
    EXPECT_EQ(printed().size(), 8);
    EXPECT_EQ(printed().last(), QStringLiteral("TOTAL"));
    EXPECT_EQ(printed().value(1), QStringLiteral("                "))
        << "a field without a value prints its type's default";
}

TEST_F(EngineTest, ValueExpressionsAreEvaluatedForEveryDataRow)
{
    auto item = page->getLines()->findLineWhichControlsPosition(3)->getFirstControl();
    auto expression = page->getExpressions()->item(ControlValues::leaf(item)->getValue()->getExpressionId());
    ASSERT_TRUE(expression);
    expression->setValue(QStringLiteral("UCase(Item) & \"!\""));
    hand({{"Ann", "Bread", "1"}, {"Ann", "Milk", "2"}});
    print();
    EXPECT_EQ(printed().value(3), QStringLiteral("BREAD!    1    "));
    EXPECT_EQ(printed().value(4), QStringLiteral("MILK!     2    "));
}

TEST_F(EngineTest, HiddenControlsAreLeftOut)
{
    auto hidden = label(20, 0, 3, QStringLiteral("NO"));
    ControlValues::put(hidden->getVisible(), false);
    hand({{"Ann", "Bread", "1"}});
    print();
    EXPECT_EQ(printed().first(), QStringLiteral("  SHOP  "));
}

TEST_F(EngineTest, ABigRowPrintsInItsOwnCellsAndTakesItsLinesOnce)
{
    ControlValues::put(footer->getHeight(), 4.0f);
    auto total = page->getLines()->findLineWhichControlsPosition(8)->getFirstControl();
    auto big = label(20, 8, 8, QStringLiteral("PAID"));
    ASSERT_TRUE(big && page->fontSizeBeforeChange(big->getId(), 2));
    ControlValues::put(total->getWidth(), 10.0f);
    ASSERT_TRUE(label(0, 10, 3, QStringLiteral("END")));
    hand({{"Ann", "Bread", "1"}});
    print();
    const QStringList lines = printed();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.value(lines.size() - 2), QStringLiteral("TOTAL     PAID"))
        << "columns 0 and 20 of the page are cells 0 and 10 of the big font";
    EXPECT_EQ(lines.last(), QStringLiteral("END")) << "the row after a two-line row follows it directly";
    EXPECT_TRUE(surface->fontSizes.contains(2.0f));
}

TEST_F(EngineTest, APictureGoesToTheLineOfItsRow)
{
    ASSERT_TRUE(section(12, 0, 3));
    ASSERT_TRUE(label(30, 12, 4, QStringLiteral("logo.png"), INonContainer::TypePicture));
    hand({{"Ann", "Bread", "1"}});
    print();
    EXPECT_TRUE(surface->calls.contains(QStringLiteral("picture logo.png @30,12 4x1")));
    EXPECT_EQ(printed().value(12), QStringLiteral("<picture logo.png>"));
}

TEST(EngineWithoutTemplateTest, PrintingRaisesAndTheFactoryMakesEngines)
{
    TemplatePrintEngine engine;
    auto printer = std::make_shared<clsPrinterPreviewDesignTime>(std::make_shared<RecordingSurface>());
    EXPECT_EQ(errorOf([&] { engine.printDocument(0, QString(), QString(), 3, printer); }), VbError::ObjectVariableNotSet);
    QTemporaryDir folder;
    EXPECT_EQ(errorOf([&] { engine.loadTemplate(folder.filePath(QStringLiteral("none.tpl"))); }),
              clsTemplateParser::NotLoadable);
    TemplatePrintEngine::install();
    EXPECT_TRUE(std::dynamic_pointer_cast<TemplatePrintEngine>(clsPrintJob::create()));
    clsPrintJob::setFactory({});
}

TEST(EngineInchesTest, APageInInchesPrintsAtTheCellsItsLengthsMake)
{
    clsUtilities::release();
    clsUtilities::instance()->setCharacterWidth(120);
    clsUtilities::instance()->setCharacterHeight(240);
    FixedCellMeasurer cells;
    auto page = std::make_shared<clsTemplatePage>();
    page->addListenerTemplate(&cells);
    ASSERT_TRUE(page->setUnit(5));
    ASSERT_TRUE(page->CreateContainer(0, 0, 0, QString()));
    bool raise = false;
    auto label = page->createNonContainer(1, 1, 1, 0.5f, INonContainer::TypeLabel, QString(), raise);
    ASSERT_TRUE(label);
    ControlValues::put(ControlValues::leaf(label)->getValue(), QStringLiteral("INCH"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("inches.tpl"));
    ASSERT_TRUE(clsTemplateParser().saveTemplate(file, page, 0));

    TemplatePrintEngine engine;
    engine.loadTemplate(file);
    engine.beginData();
    engine.endDataRow();
    auto surface = std::make_shared<RecordingSurface>();
    auto printer = std::make_shared<clsPrinterPreviewDesignTime>(surface);
    printer->init(5, page->getWidth(), page->getHeight());
    engine.printDocument(0, QString(), QString(), 3, printer);
    // An inch is 12 columns across and 6 lines down.
    ASSERT_GE(surface->lines.size(), 7);
    EXPECT_TRUE(surface->lines[6].startsWith(QStringLiteral("            INCH"))) << surface->lines[6].toStdString();
    EXPECT_EQ(surface->lines[6].size(), 12 + qRound(ControlValues::width(label) * 12));
    page->addListenerTemplate(nullptr);
    clsUtilities::release();
}

// A file may give a field any length: the layout keeps its cells and lines within what a line can hold.
TEST(TicketLayoutTest, AFieldOfAnyWidthGetsABoundedCountOfCells)
{
    struct Case {
        float left;
        float width;
        qint32 columns;
        float height = 1.0f;
        float lines = 1.0f;
    };
    for (const Case& c : {Case{0.0f, 6.0f, 6, 3.0f, 3.0f}, Case{0.0f, 3.0e9f, 32767}, Case{0.0f, 1.0e30f, 32767},
                          Case{5.0e9f, 4.0f, 4, 1.0e30f, 32767.0f}, Case{0.0f, -3.0e9f, 0, -1.0e30f, 1.0f},
                          Case{std::nanf(""), std::nanf(""), 0, std::nanf(""), 1.0f}}) {
        TicketBuilder ticket;
        auto label = ticket.label(0, 0, 1, QStringLiteral("X"));
        ASSERT_TRUE(label);
        ControlValues::put(label->getPosLeft(), c.left);
        ControlValues::put(label->getWidth(), c.width);
        ControlValues::put(label->getHeight(), c.height);
        if (std::isnan(c.left))
            ControlValues::put(label->getPosTop(), c.left);
        const TicketLayout layout(*ticket.page);
        ASSERT_EQ(layout.root().rows.size(), 1u);
        const TicketLayout::Field& field = layout.root().rows.front().fields.front();
        EXPECT_EQ(field.columns, c.columns) << c.width;
        EXPECT_LE(field.column, 32767.0f) << c.left;
        EXPECT_GE(field.column, 0.0f) << c.left;
        EXPECT_FLOAT_EQ(field.lines, c.lines) << c.height;
        EXPECT_FALSE(std::isnan(layout.root().rows.front().top));
    }
}
