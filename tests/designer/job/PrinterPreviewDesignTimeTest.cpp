#include "ErrorOf.h"
#include "RecordingSurface.h"
#include "clsPrinterPreviewDesignTime.h"

#include <gtest/gtest.h>

namespace {
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printer = std::make_unique<clsPrinterPreviewDesignTime>(surface);
        printer->init(4, 40, 30);
        printer->openPrinter();
        printer->newPage();
    }
    bool text(float left, float width, const QString& value, qint32 font = 0, qint32 colour = 0)
    {
        return printer->addToCurrentLine(left, width, value, font, colour, false, 1);
    }

    std::shared_ptr<RecordingSurface> surface = std::make_shared<RecordingSurface>();
    std::unique_ptr<clsPrinterPreviewDesignTime> printer;
};
}

TEST(PrinterStateTest, DeviceStatesAndTheirErrors)
{
    auto surface = std::make_shared<RecordingSurface>();
    clsPrinterPreviewDesignTime printer(surface);
    const qint32 wrong = clsPrinterPreviewDesignTime::WrongDeviceState;
    EXPECT_EQ(printer.getDeviceState(), 0);
    try {
        printer.openPrinter();
        FAIL() << "openPrinter before init";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, wrong);
        EXPECT_EQ(e.source, QStringLiteral("Designer.clsPrinterOPos.openPrinter()"));
        EXPECT_TRUE(e.description.isEmpty());
    }
    EXPECT_EQ(errorOf([&] { printer.newPage(); }), wrong);
    printer.init(7, 21, 29.7f);
    EXPECT_EQ(surface->unit, 7);
    EXPECT_EQ(printer.getDeviceState(), 1);
    EXPECT_EQ(errorOf([&] { printer.closePrinter(); }), wrong);
    EXPECT_EQ(errorOf([&] { printer.newPage(); }), wrong);
    printer.openPrinter();
    printer.openPrinter();
    EXPECT_EQ(printer.getDeviceState(), 2);
    printer.closePrinter();
    EXPECT_EQ(printer.getDeviceState(), 1);
}

TEST(PrinterStateTest, ReportsAPlainDeviceWhateverItIsTold)
{
    auto surface = std::make_shared<RecordingSurface>();
    clsPrinterPreviewDesignTime printer(surface);
    printer.init(4, 40, 30);
    printer.setDocumentType(2);
    printer.setPageWidth(99);
    printer.setDoublePrintActive(true);
    printer.setInvertedPrintActive(true);
    printer.setSavePaper(true);
    printer.setUseTransactions(true);
    EXPECT_EQ(printer.getDocumentType(), 1);
    EXPECT_FLOAT_EQ(printer.getPageWidth(), 40);
    EXPECT_FALSE(printer.getDoublePrintActive() || printer.getInvertedPrintActive() || printer.getSavePaper()
                 || printer.getUseTransactions() || printer.dumpData());
    EXPECT_EQ(printer.getError(), nullptr);
}

TEST(PrinterStateTest, EndOfThePrinterShowsTheSurfaceOnce)
{
    auto surface = std::make_shared<RecordingSurface>();
    { clsPrinterPreviewDesignTime printer(surface); }
    EXPECT_EQ(surface->shown, 1);
}

TEST_F(PrinterTest, NewPagesCountAndStartAtTheTop)
{
    text(0, 3, QStringLiteral("A"));
    printer->printLine();
    printer->newPage();
    EXPECT_FLOAT_EQ(printer->getCurrentY(), 0);
    EXPECT_EQ(surface->calls.first(), QStringLiteral("page 1 40x30"));
    EXPECT_EQ(surface->calls.last(), QStringLiteral("page 2 40x30"));
}

TEST_F(PrinterTest, AFailedPageIsRaisedAsAnInterfaceError)
{
    surface->failCreatePage = true;
    try {
        printer->newPage();
        FAIL();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(7));
        EXPECT_EQ(e.source, QStringLiteral("Designer.clsPrinterOPos.newPage()"));
        EXPECT_EQ(e.description, QStringLiteral("no room"));
    }
}

TEST_F(PrinterTest, FieldsArePaddedToTheirColumnsAndWidths)
{
    struct Field {
        float left;
        float width;
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Field> fields;
        const char* line;
        float column;
    };
    const Case cases[] = {
        {"gap between fields", {{0, 5, "AB"}, {10, 3, "XYZ"}}, "AB        XYZ", 13},
        {"indented first field", {{4, 2, "Q"}}, "    Q ", 6},
        {"field left of the column is appended", {{0, 5, "AB"}, {2, 2, "CD"}}, "AB   CD", 7},
        {"fractions round half to even", {{2.5f, 1, "A"}}, "  A", 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Field& f : c.fields)
            EXPECT_TRUE(text(f.left, f.width, QString::fromLatin1(f.value)));
        EXPECT_FLOAT_EQ(printer->getCurrentX(), c.column);
        printer->printLine();
        EXPECT_EQ(surface->lines.last(), QString::fromLatin1(c.line));
        EXPECT_FLOAT_EQ(printer->getCurrentX(), 0);
    }
}

TEST_F(PrinterTest, ATextLongerThanItsFieldFailsAsAnInvalidArgument)
{
    EXPECT_EQ(errorOf([&] { text(0, 2, QStringLiteral("ABC")); }), VbError::InvalidProcedureCall);
}

TEST_F(PrinterTest, TheFirstFieldSetsTheLineFont)
{
    text(0, 2, QStringLiteral("A"), 2, 255);
    text(3, 2, QStringLiteral("B"), 0, 7);
    EXPECT_EQ(surface->fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(surface->fontColor, 255);
    EXPECT_EQ(surface->fontSizes, QList<float>{2.0f});
}

TEST_F(PrinterTest, ALineWithAPictureShowsOnlyItsLastPicture)
{
    text(0, 3, QStringLiteral("abc"));
    printer->addToCurrentLine(5, 4, QStringLiteral("a.png"), 0, 0, true, 2);
    printer->addToCurrentLine(12, 6, QStringLiteral("b.png"), 0, 0, true, 3);
    EXPECT_FLOAT_EQ(printer->getCurrentX(), 3) << "a picture does not move the column";
    printer->printLine();
    EXPECT_EQ(surface->lines, QStringList{QStringLiteral("<picture b.png>")});
    EXPECT_EQ(surface->calls.last(), QStringLiteral("picture b.png @12,0 6x3"));

    printer->addToCurrentLine(0, 4, QStringLiteral("c.png"), 0, 0, true, 2);
    text(2, 3, QStringLiteral("T"));
    printer->printLine();
    EXPECT_EQ(surface->lines.last(), QStringLiteral("   T  "))
        << "a later text field drops the picture but keeps its blank";
}

TEST_F(PrinterTest, AnUnreadablePictureLeavesItsLineEmpty)
{
    printer->addToCurrentLine(0, 4, QStringLiteral("missing.png"), 0, 0, true, 2);
    EXPECT_NO_THROW(printer->printLine());
    EXPECT_FLOAT_EQ(printer->getCurrentY(), 1);
    text(0, 1, QStringLiteral("N"));
    printer->printLine();
    EXPECT_EQ(surface->lines.last(), QStringLiteral("N"));
}

TEST_F(PrinterTest, AddToLineMovesDownWithEmptyLinesAndNeverUp)
{
    EXPECT_TRUE(printer->addToLine(0, 0, 2, QStringLiteral("A"), 0, 0, false, 1));
    EXPECT_TRUE(printer->addToLine(3, 1, 2, QStringLiteral("B"), 1, 0, false, 1));
    EXPECT_FLOAT_EQ(printer->getCurrentY(), 3);
    EXPECT_EQ(surface->lines, (QStringList{QStringLiteral("A "), QString(), QString()}));
    EXPECT_FALSE(printer->addToLine(2, 0, 2, QStringLiteral("C"), 0, 0, false, 1));
    EXPECT_EQ(surface->lines.size(), 3);
    printer->printLine();
    EXPECT_EQ(surface->lines.last(), QStringLiteral(" B "));
    EXPECT_EQ(surface->fontSizes, (QList<float>{0.0f, 0.0f, 1.0f})) << "empty lines are in the small font";
}

TEST_F(PrinterTest, EndPageFillsThePageUpToTheLineBeforeItsArgument)
{
    printer->newLine(5);
    EXPECT_FLOAT_EQ(printer->getCurrentY(), 5);
    surface->lines.clear();
    printer->endPage(20);
    EXPECT_EQ(surface->lines.size(), 14);
    EXPECT_FLOAT_EQ(printer->getCurrentY(), 19);
    printer->endPage(3);
    printer->newLine(0);
    EXPECT_EQ(surface->lines.size(), 14) << "nothing above the current line";
}
