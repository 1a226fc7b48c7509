#include "TicketBuilder.h"
#include "clsTree.h"

#include <functional>

namespace {
using Rows = QList<std::pair<QString, double>>;

// A shop header, a loop row of item (10 wide) and price (6 wide at column 12), and a
// footer at line 4 with a TOTAL label; the case adds what it shows.
struct Receipt {
    explicit Receipt(TicketBuilder& t)
    {
        t.section(0, 0, 2);
        t.label(0, 0, 4, QStringLiteral("SHOP"));
        loop = t.section(2, 1, 2);
        t.section(2, 2, 1);
        t.box(0, 2, 10, QStringLiteral("Item"));
        price = t.box(12, 2, 6, QStringLiteral("Price"));
        footer = t.section(4, 0, 2);
        t.label(0, 4, 5, QStringLiteral("TOTAL"));
    }
    std::shared_ptr<IGeneralControl> loop, price, footer;
};

void justify(const std::shared_ptr<IGeneralControl>& control, qint32 code)
{
    ControlValues::put(ControlValues::leaf(control)->getTextJustification(), code);
}

// A page of six lines, as ATwoPageTicketPrintsEachPageToItsHeight sets it.
void sixLinePage(TicketBuilder& t)
{
    t.page->setHeight(6);
    ControlValues::put(ControlValues::inTree(*t.page->getControls(), t.page->getControls()->getRootNodeKey())->getHeight(),
                       6.0f);
}

// Every line and picture printed that is not blank, as "page: text", page being the page the
// printer had open.
QStringList onPages(const RecordingSurface& surface)
{
    QStringList out;
    QString page;
    for (const QString& call : surface.calls) {
        if (call.startsWith(QLatin1String("page "))) {
            page = call.section(QLatin1Char(' '), 1, 1);
        } else if (call.startsWith(QLatin1String("line ["))) {
            const QString text = call.mid(6, call.lastIndexOf(QLatin1String("] @")) - 6).trimmed();
            if (!text.isEmpty())
                out.append(page + QStringLiteral(": ") + text);
        } else if (call.startsWith(QLatin1String("picture "))) {
            out.append(page + QStringLiteral(": ") + call.section(QLatin1Char(' '), 1, 1));
        }
    }
    return out;
}

struct Case {
    const char* name;
    std::function<void(TicketBuilder&)> build;
    Rows rows;
    QStringList expected;
};
}

TEST(TemplatePrintCasesTest, EachSmallTemplatePrintsItsLines)
{
    const Rows three = {{"Bread", 1.5}, {"Milk", 2}, {"Eggs", 3.25}};
    const QStringList items = {QStringLiteral("SHOP"), QString(), QStringLiteral("Bread       1.5   "),
                               QStringLiteral("Milk        2     "), QStringLiteral("Eggs        3.25  "), QString()};
    // A DISCOUNT section that shows only for prices over 100, above an END section.
    const auto withDiscount = [](bool endMayShift) {
        return [endMayShift](TicketBuilder& t) {
            t.section(0, 0, 1);
            t.label(0, 0, 4, QStringLiteral("SHOP"));
            auto discount = t.section(1, 0, 1);
            t.label(0, 1, 8, QStringLiteral("DISCOUNT"));
            t.expression(discount, discount->getVisible(), QStringLiteral("Price > 100"));
            auto end = t.section(2, 0, 1);
            t.label(0, 2, 3, QStringLiteral("END"));
            ControlValues::put(ControlValues::section(end)->getMayShift(), endMayShift);
        };
    };
    // A NORMAL section that a SPECIAL one replaces for prices over 2.
    const auto withReplacement = [](TicketBuilder& t) {
        t.section(0, 0, 1);
        t.label(0, 0, 4, QStringLiteral("SHOP"));
        auto normal = t.section(1, 0, 1);
        t.label(0, 1, 6, QStringLiteral("NORMAL"));
        t.section(2, 0, 1);
        t.label(0, 2, 3, QStringLiteral("END"));
        auto special = t.section(1, 0, 1, normal->getId());
        t.label(0, 1, 7, QStringLiteral("SPECIAL"));
        t.expression(special, special->getRuntimeUse(), QStringLiteral("Price > 2"));
    };
    const std::vector<Case> cases = {
        {"a total",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.aggregate(12, 4, 6, QStringLiteral("Sum(Price)"));
         },
         three, items + QStringList{QStringLiteral("TOTAL       6.75  ")}},
        {"a total beside texts that read like calls",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.aggregate(6, 4, 22, QStringLiteral("\"min(1, 2) \" & Sum(Price) & \" max(3,\""));
         },
         three, items + QStringList{QStringLiteral("TOTAL min(1, 2) 6.75 max(3, ")}},
        {"a total of tenths as the designer writes numbers",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.aggregate(12, 4, 6, QStringLiteral("Sum(Price)"));
         },
         {{"A", 0.1}, {"B", 0.2}},
         {QStringLiteral("SHOP"), QString(), QStringLiteral("A           0.1   "), QStringLiteral("B           0.2   "),
          QString(), QStringLiteral("TOTAL       0.3   ")}},
        {"an average",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.aggregate(12, 4, 6, QStringLiteral("Avg(Price)"));
         },
         {{"A", 2}, {"B", 3}, {"C", 7}},
         {QStringLiteral("SHOP"), QString(), QStringLiteral("A           2     "), QStringLiteral("B           3     "),
          QStringLiteral("C           7     "), QString(), QStringLiteral("TOTAL       4     ")}},
        {"a maximum and a minimum, the first value not the greatest",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.aggregate(12, 4, 6, QStringLiteral("Max(Price)"));
             t.aggregate(20, 4, 6, QStringLiteral("Min(Price)"));
         },
         {{"A", 5}, {"B", 3}, {"C", 9}},
         {QStringLiteral("SHOP"), QString(), QStringLiteral("A           5     "), QStringLiteral("B           3     "),
          QStringLiteral("C           9     "), QString(), QStringLiteral("TOTAL       9       3     ")}},
        {"a line-broken value in a section that may grow",
         [](TicketBuilder& t) {
             auto s = t.section(0, 0, 3);
             ControlValues::put(s->getMayGrowVertically(), true);
             auto item = t.box(0, 0, 10, QStringLiteral("Item"));
             ControlValues::put(ControlValues::leaf(item)->getLineBreak(), true);
             t.label(0, 1, 3, QStringLiteral("END"));
         },
         {{"Wholemeal bread with seeds", 1}},
         {QStringLiteral("Wholemeal "), QStringLiteral("bread with"), QStringLiteral("seeds     "), QStringLiteral("END")}},
        {"a line-broken value in a section that may not grow keeps to the control's height",
         [](TicketBuilder& t) {
             t.section(0, 0, 3);
             auto item = t.box(0, 0, 10, QStringLiteral("Item"));
             ControlValues::put(ControlValues::leaf(item)->getLineBreak(), true);
             t.label(0, 1, 3, QStringLiteral("END"));
         },
         {{"Wholemeal bread with seeds", 1}},
         {QStringLiteral("Wholemeal "), QStringLiteral("END")}},
        {"a line-broken value breaks at each of its line breaks",
         [](TicketBuilder& t) {
             auto s = t.section(0, 0, 3);
             ControlValues::put(s->getMayGrowVertically(), true);
             auto item = t.box(0, 0, 10, QStringLiteral("Item"));
             ControlValues::put(ControlValues::leaf(item)->getLineBreak(), true);
             t.label(0, 1, 3, QStringLiteral("END"));
         },
         {{"Bread\r\nbutter\rjam\n\nfresh milk", 1}},
         {QStringLiteral("Bread     "), QStringLiteral("butter    "), QStringLiteral("jam       "), QStringLiteral("          "),
          QStringLiteral("fresh milk"), QStringLiteral("END")}},
        {"a value that may not break prints its first line beside the next field",
         [](TicketBuilder& t) { Receipt r(t); },
         {{"Bread\nwith seeds", 2}},
         {QStringLiteral("SHOP"), QString(), QStringLiteral("Bread       2     "), QString(), QStringLiteral("TOTAL")}},
        {"right-justified and centred numbers",
         [](TicketBuilder& t) {
             Receipt r(t);
             justify(r.price, 2);
             t.page->getExpressions()->item(ControlValues::leaf(r.price)->getValue()->getExpressionId())
                 ->setValue(QStringLiteral("FStr(Price, \"0.00\")"));
             justify(t.aggregate(12, 4, 6, QStringLiteral("FStr(Sum(Price), \"0.00\")")), 2);
             justify(t.aggregate(20, 4, 8, QStringLiteral("Sum(Price) * 2")), 1);
         },
         three,
         {QStringLiteral("SHOP"), QString(), QStringLiteral("Bread         1.50"), QStringLiteral("Milk          2.00"),
          QStringLiteral("Eggs          3.25"), QString(), QStringLiteral("TOTAL         6.75    13.5  ")}},
        {"a section hidden by its expression gives its line back",
         withDiscount(true),
         {{"A", 5}},
         {QStringLiteral("SHOP"), QStringLiteral("END")}},
        {"a section shown by its expression",
         withDiscount(true),
         {{"A", 500}},
         {QStringLiteral("SHOP"), QStringLiteral("DISCOUNT"), QStringLiteral("END")}},
        {"a section that may not shift keeps its line under a hidden one",
         withDiscount(false),
         {{"A", 5}},
         {QStringLiteral("SHOP"), QString(), QStringLiteral("END")}},
        {"a replacing section prints in the place of the one it replaces",
         withReplacement,
         {{"A", 5}},
         {QStringLiteral("SHOP"), QStringLiteral("SPECIAL"), QStringLiteral("END")}},
        {"a replaced section prints while its replacement does not",
         withReplacement,
         {{"A", 1}},
         {QStringLiteral("SHOP"), QStringLiteral("NORMAL"), QStringLiteral("END")}},
        {"a double-printed section",
         [](TicketBuilder& t) {
             auto stub = t.section(0, 0, 1);
             t.label(0, 0, 4, QStringLiteral("STUB"));
             ControlValues::put(ControlValues::section(stub)->getDoublePrint(), true);
             t.section(1, 0, 1);
             t.label(0, 1, 3, QStringLiteral("END"));
         },
         {{"A", 1}},
         {QStringLiteral("STUB"), QStringLiteral("STUB"), QStringLiteral("END")}},
        {"a picture",
         [](TicketBuilder& t) {
             t.section(0, 0, 3);
             t.label(2, 0, 8, QStringLiteral("logo.png"), INonContainer::TypePicture);
             t.section(3, 0, 1);
             t.label(0, 3, 3, QStringLiteral("END"));
         },
         {{"A", 1}},
         {QStringLiteral("<picture logo.png>"), QString(), QString(), QStringLiteral("END")}},
        {"a failing expression says so",
         [](TicketBuilder& t) {
             t.section(0, 0, 1);
             t.box(0, 0, 6, QStringLiteral("Price"), QStringLiteral("Price / 0"));
         },
         {{"A", 1}},
         {QStringLiteral("######")}},
        {"a visibility that is no truth value says so",
         [](TicketBuilder& t) {
             t.section(0, 0, 1);
             auto price = t.box(0, 0, 6, QStringLiteral("Price"));
             t.expression(price, price->getVisible(), QStringLiteral("\"maybe\""));
         },
         {{"A", 1}},
         {QStringLiteral("######")}},
        {"a section whose visibility fails prints its fields as unknown",
         [](TicketBuilder& t) {
             auto shop = t.section(0, 0, 1);
             t.label(0, 0, 4, QStringLiteral("SHOP"));
             t.expression(shop, shop->getVisible(), QStringLiteral("Price / 0 > 1"));
         },
         {{"A", 1}},
         {QStringLiteral("####")}},
        {"functions of loop rows see every row",
         [](TicketBuilder& t) {
             Receipt r(t);
             t.box(12, 4, 6, QStringLiteral("Price"),
                   QStringLiteral("countRowsWithValue(\"") + r.loop->getId() + QStringLiteral("\", \"") +
                       r.price->getId() + QStringLiteral("\", 2)"));
             t.box(20, 4, 6, QStringLiteral("Price"),
                   QStringLiteral("rowCount(\"") + r.loop->getId() + QStringLiteral("\")"));
         },
         three, items + QStringList{QStringLiteral("TOTAL       1       3     ")}},
    };
    for (const Case& c : cases) {
        TicketBuilder ticket;
        c.build(ticket);
        EXPECT_EQ(ticket.print(c.rows).join(QLatin1Char('|')).toStdString(),
                  c.expected.join(QLatin1Char('|')).toStdString())
            << c.name;
    }
}

TEST(TemplatePrintCasesTest, ATwoPageTicketPrintsEachPageToItsHeight)
{
    TicketBuilder t;
    t.page->setHeight(6);
    ControlValues::put(ControlValues::inTree(*t.page->getControls(), t.page->getControls()->getRootNodeKey())->getHeight(),
                       6.0f);
    t.section(0, 0, 1);
    t.label(0, 0, 4, QStringLiteral("SHOP"));
    t.section(1, 1, 2);
    t.section(1, 2, 1);
    t.box(0, 1, 3, QStringLiteral("Item"));
    t.section(3, 0, 1);
    t.box(0, 3, 9, QStringLiteral("Item"), QStringLiteral("\"PAGE \" & pageNumber() & \"/\" & pageCount()"));
    const QStringList lines = t.print({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}});
    const QStringList expected = {QStringLiteral("SHOP"), QStringLiteral("A  "), QStringLiteral("B  "),
                                  QStringLiteral("C  "), QStringLiteral("D  "), QStringLiteral("E  "),
                                  QStringLiteral("F  "), QStringLiteral("G  "), QStringLiteral("H  "),
                                  QString(), QStringLiteral("PAGE 2/2 ")};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(t.surface->calls.filter(QStringLiteral("page ")),
              (QStringList{QStringLiteral("page 1 40x6"), QStringLiteral("page 2 40x6")}));
    EXPECT_EQ(t.surface->lines.size(), 12) << "both pages are filled to their six lines";
}

TEST(TemplatePrintCasesTest, EachCopyStartsOnANewPage)
{
    TicketBuilder t;
    t.section(0, 0, 1);
    t.label(0, 0, 4, QStringLiteral("SHOP"));
    const QString file = t.folder.filePath(QStringLiteral("copies.tpl"));
    ASSERT_TRUE(clsTemplateParser().saveTemplate(file, t.page, 0));
    TemplatePrintEngine engine;
    engine.loadTemplate(file);
    engine.beginData();
    auto printer = std::make_shared<clsPrinterPreviewDesignTime>(t.surface);
    printer->init(t.page->getUnit(), t.page->getWidth(), t.page->getHeight());
    engine.printDocument(2, QString(), QString(), 3, printer);
    EXPECT_EQ(t.surface->calls.filter(QStringLiteral("page ")),
              (QStringList{QStringLiteral("page 1 40x30"), QStringLiteral("page 2 40x30")}));
    EXPECT_EQ(t.surface->lines.size(), 60);
    EXPECT_EQ(t.surface->lines.value(30), QStringLiteral("SHOP"));
}

TEST(TemplatePrintCasesTest, ARowPrintsInTheColourItsFirstFieldsExpressionGives)
{
    TicketBuilder t;
    t.section(0, 0, 1);
    auto price = t.box(0, 0, 6, QStringLiteral("Price"));
    t.expression(price, price->getFontColor(), QStringLiteral("IIf_(Price > 10, 255, 0)"));
    t.section(1, 0, 1);
    t.label(0, 1, 3, QStringLiteral("END"));
    EXPECT_EQ(t.print({{"A", 50}}), (QStringList{QStringLiteral("50    "), QStringLiteral("END")}));
    EXPECT_EQ(t.surface->fontColors.value(0), 255) << "red for a price over 10";
    EXPECT_EQ(t.surface->fontColors.value(1), 0);
}

TEST(TemplatePrintCasesTest, LinesFarBelowThePageFailThePrintInsteadOfPagingWithoutEnd)
{
    struct Case {
        float height; // of the first section, on a page of 30 lines
        qint32 pages; // printed; 0 when the print fails
    } cases[] = {{150.0f, 6}, {3030.0f, 102}, {3060.0f, 0}, {1.0e9f, 0}, {3.0e38f, 0}};
    for (const Case& c : cases) {
        TicketBuilder t;
        auto tall = t.section(0, 0, 1);
        t.label(0, 0, 4, QStringLiteral("SHOP"));
        t.section(1, 0, 1);
        t.label(0, 1, 3, QStringLiteral("END"));
        ControlValues::put(tall->getHeight(), c.height);
        TemplatePrintEngine engine;
        t.load(engine);
        engine.beginData();
        auto printer = std::make_shared<clsPrinterPreviewDesignTime>(t.surface);
        printer->init(t.page->getUnit(), t.page->getWidth(), t.page->getHeight());
        try {
            engine.printDocument(0, QString(), QString(), 3, printer);
            EXPECT_GT(c.pages, 0) << c.height << ": printed";
            EXPECT_EQ(t.surface->lines.value(30 * (c.pages - 1)), QStringLiteral("END")) << c.height;
        } catch (const RaisedError& e) {
            EXPECT_EQ(c.pages, 0) << c.height << ": " << e.what();
            EXPECT_EQ(e.number, VbError::Overflow);
            EXPECT_EQ(e.source, QStringLiteral("Tarrow10.clsPrintJob.printDocument()"));
        }
        const qsizetype pages = t.surface->calls.filter(QStringLiteral("page ")).size();
        if (c.pages > 0)
            EXPECT_EQ(pages, c.pages) << c.height;
        else
            EXPECT_LE(pages, PageFeed::maximumSkippedPages + 2) << c.height;
        EXPECT_EQ(printer->getDeviceState(), clsPrinterPreviewDesignTime::DeviceReady) << c.height;
    }
}

TEST(TemplatePrintCasesTest, EveryLineShowsThePageItPrintsOnAndThePageCount)
{
    // Prints "P<page>/<pages>"; threeTimes breaks into three such lines in four columns.
    const QString page = QStringLiteral("\"P\" & pageNumber() & \"/\" & pageCount()");
    const QString threeTimes = page + QStringLiteral(" & \" \" & ") + page + QStringLiteral(" & \" \" & ") + page;
    // SHOP, then a row in the two-line font at the line given.
    const auto twoLineRowAt = [&](float top) {
        return [&page, top](TicketBuilder& t) {
            t.section(0, 0, top);
            t.label(0, 0, 4, QStringLiteral("SHOP"));
            t.section(top, 0, 2);
            auto big = t.box(0, top, 8, QStringLiteral("Item"), page);
            ASSERT_TRUE(t.page->fontSizeBeforeChange(big->getId(), 1));
            ControlValues::put(big->getWidth(), 8.0f);
        };
    };
    struct Case {
        const char* name;
        std::function<void(TicketBuilder&)> build;
        QStringList expected;
    } cases[] = {
        {"a two-line row more than a page below that the rest of its page cannot hold", twoLineRowAt(11),
         {QStringLiteral("1: SHOP"), QStringLiteral("3: P3/3")}},
        {"a two-line row more than a page below that the rest of its page holds", twoLineRowAt(10),
         {QStringLiteral("1: SHOP"), QStringLiteral("2: P2/2")}},
        {"a line-broken value more than a page below whose last line goes on to the next page",
         [&](TicketBuilder& t) {
             t.section(0, 0, 10);
             t.label(0, 0, 4, QStringLiteral("SHOP"));
             ControlValues::put(t.section(10, 0, 1)->getMayGrowVertically(), true);
             auto box = t.box(0, 10, 4, QStringLiteral("Item"), threeTimes);
             ControlValues::put(ControlValues::leaf(box)->getLineBreak(), true);
         },
         {QStringLiteral("1: SHOP"), QStringLiteral("2: P2/3"), QStringLiteral("2: P2/3"), QStringLiteral("3: P3/3")}},
        {"a picture that the rest of its page cannot hold",
         [&](TicketBuilder& t) {
             t.section(0, 0, 4);
             t.label(0, 0, 4, QStringLiteral("SHOP"));
             t.section(4, 0, 3);
             auto logo = t.label(0, 4, 8, QStringLiteral("logo.png"), INonContainer::TypePicture);
             ControlValues::put(logo->getHeight(), 3.0f);
             t.expression(logo, ControlValues::leaf(logo)->getValue(),
                          QStringLiteral("\"logo\" & pageNumber() & \"of\" & pageCount() & \".png\""));
             t.section(7, 0, 1);
             t.label(0, 7, 3, QStringLiteral("END"));
         },
         {QStringLiteral("1: SHOP"), QStringLiteral("2: logo2of2.png"), QStringLiteral("2: END")}},
        {"a row under a picture taller than its section, where the page ends",
         [&](TicketBuilder& t) {
             t.section(0, 0, 2);
             t.label(0, 0, 4, QStringLiteral("SHOP"));
             auto logo = t.section(2, 0, 4);
             ControlValues::put(t.label(0, 2, 8, QStringLiteral("logo.png"), INonContainer::TypePicture)->getHeight(),
                                4.0f);
             auto under = t.section(6, 0, 1);
             t.box(0, 6, 4, QStringLiteral("Item"), page);
             // As a file may give them: the row's section starts inside the picture.
             ControlValues::put(logo->getHeight(), 1.0f);
             ControlValues::put(under->getPosTop(), 3.0f);
         },
         {QStringLiteral("1: SHOP"), QStringLiteral("1: logo.png"), QStringLiteral("2: P2/2")}},
        {"a page line shown only on several pages that itself starts another page",
         [&](TicketBuilder& t) {
             t.section(0, 0, 12);
             t.label(0, 0, 4, QStringLiteral("SHOP"));
             t.label(0, 11, 3, QStringLiteral("END"));
             auto pages = t.section(12, 0, 1);
             t.box(0, 12, 4, QStringLiteral("Item"), page);
             t.expression(pages, pages->getVisible(), QStringLiteral("pageCount() > 1"));
         },
         {QStringLiteral("1: SHOP"), QStringLiteral("2: END"), QStringLiteral("3: P3/3")}},
    };
    for (const Case& c : cases) {
        TicketBuilder t;
        c.build(t);
        sixLinePage(t);
        t.print({{"A", 1}});
        EXPECT_EQ(onPages(*t.surface).join(QLatin1Char('|')).toStdString(), c.expected.join(QLatin1Char('|')).toStdString())
            << c.name;
    }
}

TEST(TemplatePrintCasesTest, ASectionsExpressionsReadThePageItStartsOn)
{
    // SHOP fills the first page of six lines; the case adds what follows it.
    const auto shop = [](TicketBuilder& t, float height) {
        t.section(0, 0, height);
        t.label(0, 0, 4, QStringLiteral("SHOP"));
    };
    const auto flagged = [](TicketBuilder& t, const std::shared_ptr<IGeneralControl>& section,
                            const std::shared_ptr<IProperty>& property, const char* text) {
        t.expression(section, property, QString::fromLatin1(text));
    };
    struct Case {
        const char* name;
        std::function<void(TicketBuilder&)> build;
        Rows rows;
        QStringList expected;
    } cases[] = {
        {"a section shown from the second page on, at the top of the second page",
         [&](TicketBuilder& t) {
             shop(t, 6);
             auto more = t.section(6, 0, 1);
             t.label(0, 6, 4, QStringLiteral("MORE"));
             flagged(t, more, more->getVisible(), "pageNumber() > 1");
         },
         {{"A", 1}}, {QStringLiteral("1: SHOP"), QStringLiteral("2: MORE")}},
        {"a section shown on the first page only, at the top of the second page",
         [&](TicketBuilder& t) {
             shop(t, 6);
             auto first = t.section(6, 0, 1);
             t.label(0, 6, 5, QStringLiteral("FIRST"));
             flagged(t, first, first->getVisible(), "pageNumber() = 1");
             t.section(7, 0, 1);
             t.label(0, 7, 3, QStringLiteral("END"));
         },
         {{"A", 1}}, {QStringLiteral("1: SHOP"), QStringLiteral("2: END")}},
        {"a section whose first line lies on the second page",
         [&](TicketBuilder& t) {
             shop(t, 5);
             auto more = t.section(5, 0, 2);
             t.label(0, 6, 4, QStringLiteral("MORE"));
             flagged(t, more, more->getVisible(), "pageNumber() > 1");
         },
         {{"A", 1}}, {QStringLiteral("1: SHOP"), QStringLiteral("2: MORE")}},
        {"a section whose picture the rest of the first page cannot hold",
         [&](TicketBuilder& t) {
             shop(t, 4);
             auto more = t.section(4, 0, 3);
             ControlValues::put(t.label(0, 4, 8, QStringLiteral("logo.png"), INonContainer::TypePicture)->getHeight(),
                                3.0f);
             flagged(t, more, more->getVisible(), "pageNumber() > 1");
         },
         {{"A", 1}}, {QStringLiteral("1: SHOP"), QStringLiteral("2: logo.png")}},
        {"a section printed twice when it starts on the first page, whose last line is on the second",
         [&](TicketBuilder& t) {
             shop(t, 5);
             auto twice = t.section(5, 0, 2);
             t.label(0, 5, 5, QStringLiteral("TWICE"));
             t.label(0, 6, 4, QStringLiteral("LAST"));
             flagged(t, twice, ControlValues::section(twice)->getDoublePrint(), "pageNumber() = 1");
         },
         {{"A", 1}},
         {QStringLiteral("1: SHOP"), QStringLiteral("1: TWICE"), QStringLiteral("2: LAST"), QStringLiteral("2: TWICE"),
          QStringLiteral("2: LAST")}},
        {"a section that keeps its line on the second page under a hidden one",
         [&](TicketBuilder& t) {
             shop(t, 2);
             auto hidden = t.section(2, 0, 4);
             t.label(0, 2, 6, QStringLiteral("HIDDEN"));
             ControlValues::put(hidden->getVisible(), false);
             auto kept = t.section(6, 0, 1);
             t.label(0, 6, 4, QStringLiteral("KEPT"));
             ControlValues::put(ControlValues::section(kept)->getMayShift(), false);
             flagged(t, kept, kept->getVisible(), "pageNumber() = 1");
             t.section(7, 0, 1);
             t.label(0, 7, 3, QStringLiteral("END"));
         },
         {{"A", 1}}, {QStringLiteral("1: SHOP"), QStringLiteral("1: END")}},
        {"loop rows shown on the first page only",
         [&](TicketBuilder& t) {
             shop(t, 1);
             t.section(1, 1, 1);
             auto row = t.section(1, 2, 1);
             t.box(0, 1, 3, QStringLiteral("Item"));
             flagged(t, row, row->getVisible(), "pageNumber() = 1");
         },
         {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}},
         {QStringLiteral("1: SHOP"), QStringLiteral("1: A"), QStringLiteral("1: B"), QStringLiteral("1: C"),
          QStringLiteral("1: D"), QStringLiteral("1: E")}},
    };
    for (const Case& c : cases) {
        TicketBuilder t;
        c.build(t);
        sixLinePage(t);
        t.print(c.rows);
        EXPECT_EQ(onPages(*t.surface).join(QLatin1Char('|')).toStdString(), c.expected.join(QLatin1Char('|')).toStdString())
            << c.name;
    }
}
