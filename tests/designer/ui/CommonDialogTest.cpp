#include "Dispatch.h"
#include "ErrorOf.h"
#include "GCommonDialog.h"
#include "QtCommonDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers for the user and keeps what each dialog was asked.
class FakeDialogs : public ICommonDialogs {
public:
    std::optional<FileAnswer> runFileDialog(const FileRequest& request) override
    {
        ++opened;
        lastFile = request;
        return fileAnswer;
    }
    std::optional<QColor> runColorDialog(const QColor& initial, QList<QColor>& customColors, QWidget*) override
    {
        ++opened;
        lastInitialColor = initial;
        seenCustomColors = customColors;
        if (changeCustom)
            customColors[3] = Qt::green;
        return colorAnswer;
    }
    std::optional<QFont> runFontDialog(const QFont& initial, QWidget*) override
    {
        ++opened;
        lastFont = initial;
        return fontAnswer;
    }

    std::optional<PrintAnswer> runPrintDialog(const PrintRequest& request) override
    {
        ++opened;
        lastPrint = request;
        return printAnswer;
    }
    std::optional<PageSetupAnswer> runPageSetupDialog(const PageSetupRequest& request) override
    {
        ++opened;
        lastPageSetup = request;
        return pageSetupAnswer;
    }

    int opened = 0;
    PrintRequest lastPrint;
    std::optional<PrintAnswer> printAnswer;
    PageSetupRequest lastPageSetup;
    std::optional<PageSetupAnswer> pageSetupAnswer;
    FileRequest lastFile;
    std::optional<FileAnswer> fileAnswer;
    QColor lastInitialColor;
    QList<QColor> seenCustomColors;
    bool changeCustom = false;
    std::optional<QColor> colorAnswer;
    QFont lastFont;
    std::optional<QFont> fontAnswer;
};

// A printer object of a script: it takes copies, orientation and paper size by name and
// refuses the print quality.
class PrinterObject : public Dispatch {
public:
    PrinterObject()
    {
        for (const char* name : {"Copies", "Orientation", "PaperSize"})
            defineProperty(QLatin1String(name), [this, name] { return values.value(QLatin1String(name)); },
                           [this, name](const Variant& v) { values[QLatin1String(name)] = v; });
        defineProperty(QStringLiteral("PrintQuality"), [] { return Variant(qint32(-4)); });
    }
    QHash<QString, Variant> values;
};

std::shared_ptr<QPrinter> a4Landscape(int copies)
{
    auto printer = std::make_shared<QPrinter>();
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setCopyCount(copies);
    return printer;
}

class CommonDialogTest : public ::testing::Test {
protected:
    bool save(QString filter, qint32 index = 2, qint32 flags = 0x20 | 0x40 | 0x8)
    {
        fileName = QStringLiteral("/work/new.tpl");
        title = QStringLiteral("new.tpl");
        this->filter = std::move(filter);
        filterIndex = index;
        this->flags = flags;
        return dialog.VBGetSaveFileName(fileName, title, true, this->filter, filterIndex, QStringLiteral("/work"),
                                        QStringLiteral("Save"), QStringLiteral("tpl"), nullptr, this->flags);
    }

    std::shared_ptr<FakeDialogs> fake = std::make_shared<FakeDialogs>();
    GCommonDialog dialog{fake};
    QString fileName, title, filter;
    qint32 filterIndex = 0, flags = 0;
};

const char* const barFilter = "Template File(*.tpl)|*.tpl|All files|*.*;*";
const char* const colonFilter = "Template File(*.tpl):*.tpl:All files:*.*;*";

TEST_F(CommonDialogTest, SaveAsksWithTheFiltersAndReturnsTheChoice)
{
    fake->fileAnswer = ICommonDialogs::FileAnswer{{QStringLiteral("/work/kitchen.tpl")}, 0};
    ASSERT_TRUE(save(QString::fromLatin1(barFilter)));

    const auto& asked = fake->lastFile;
    EXPECT_TRUE(asked.save);
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(asked.filters, (QStringList{"Template File(*.tpl) (*.tpl)", "All files (*.* *)"}));
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.fileName, QStringLiteral("/work/new.tpl"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("tpl"));
    EXPECT_EQ(asked.initialFolder, QStringLiteral("/work"));

    EXPECT_EQ(dialog.getAPIReturn(), 1);
    EXPECT_EQ(fileName, QStringLiteral("/work/kitchen.tpl"));
    EXPECT_EQ(title, QStringLiteral("kitchen.tpl"));
    EXPECT_EQ(filterIndex, 1);
    EXPECT_EQ(filter, QStringLiteral("Template File(*.tpl)") + QChar(u'\0') + QStringLiteral("*.tpl"));
    // Hook and template bits cleared, read-only box hidden, overwrite prompt.
    EXPECT_EQ(flags, 0x8 | 0x4 | 0x2);
}

TEST_F(CommonDialogTest, ColonsEndFilterPartsAsBarsDo)
{
    fake->fileAnswer = ICommonDialogs::FileAnswer{{QStringLiteral("/a.tpl")}, 1};
    save(QString::fromLatin1(barFilter));
    const auto withBars = fake->lastFile.filters;
    const QString chosenWithBars = filter;
    save(QString::fromLatin1(colonFilter));
    EXPECT_EQ(fake->lastFile.filters, withBars);
    EXPECT_EQ(filter, chosenWithBars);
}

TEST_F(CommonDialogTest, CancelEmptiesTheAnswers)
{
    ASSERT_FALSE(save(QString::fromLatin1(barFilter)));
    EXPECT_EQ(dialog.getAPIReturn(), 0);
    EXPECT_EQ(fileName, QString());
    EXPECT_EQ(title, QString());
    EXPECT_EQ(filter, QString());
    EXPECT_EQ(filterIndex, 0);
    EXPECT_EQ(flags, 0);

    bool readOnly = true;
    fileName = QStringLiteral("x");
    filter = QString::fromLatin1(barFilter);
    EXPECT_FALSE(dialog.VBGetOpenFileName(fileName, title, true, false, readOnly, false, filter, filterIndex, {}, {},
                                          {}, nullptr, flags));
    EXPECT_EQ(filterIndex, -1);
    EXPECT_EQ(fileName, QString());
}

TEST_F(CommonDialogTest, ANameLongerThanTheBufferFailsBeforeAnyDialog)
{
    fake->fileAnswer = ICommonDialogs::FileAnswer{{QStringLiteral("/a.tpl")}, 0};
    QString name(260, QLatin1Char('n'));
    QString noTitle, noFilter;
    qint32 index = 1, noFlags = 0;
    EXPECT_TRUE(dialog.VBGetSaveFileName(name, noTitle, false, noFilter, index, {}, {}, {}, nullptr, noFlags));
    EXPECT_EQ(fake->lastFile.fileName.size(), 260);

    name = QString(261, QLatin1Char('n'));
    fake->opened = 0;
    EXPECT_EQ(errorOf([&] {
                  dialog.VBGetSaveFileName(name, noTitle, false, noFilter, index, {}, {}, {}, nullptr, noFlags);
              }),
              VbError::InvalidProcedureCall);
    EXPECT_EQ(fake->opened, 0);
}

TEST_F(CommonDialogTest, OpenReadsTheNameUpToItsFirstNulAndListsSeveralFiles)
{
    bool readOnly = true;
    fileName = QStringLiteral("/work/old.tpl") + QChar(u'\0') + QStringLiteral("rest");
    filter = QString::fromLatin1(barFilter);
    filterIndex = 1;
    flags = 0;
    fake->fileAnswer = ICommonDialogs::FileAnswer{{QStringLiteral("/work/a.tpl"), QStringLiteral("/work/b.tpl")}, 0};
    ASSERT_TRUE(dialog.VBGetOpenFileName(fileName, title, true, true, readOnly, true, filter, filterIndex, {}, {}, {},
                                         nullptr, flags));
    EXPECT_EQ(fake->lastFile.fileName, QStringLiteral("/work/old.tpl"));
    EXPECT_TRUE(fake->lastFile.fileMustExist);
    EXPECT_TRUE(fake->lastFile.multiSelect);
    EXPECT_EQ(fileName, (QStringList{"/work", "a.tpl", "b.tpl"}.join(QChar(u'\0'))));
    EXPECT_EQ(title, QString());
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(flags, 0x1000 | 0x200 | 0x4 | 0x1);
}

TEST_F(CommonDialogTest, ColoursTravelAsRgbNumbersWithSixteenCustomColours)
{
    fake->colorAnswer = QColor(255, 0, 0);
    EXPECT_EQ(dialog.VBChooseColor(0xFF0000), 255);
    EXPECT_EQ(fake->lastInitialColor, QColor(0, 0, 255));
    EXPECT_EQ(fake->seenCustomColors.size(), 16);

    fake->colorAnswer.reset();
    EXPECT_EQ(dialog.VBChooseColor(), -1);
    EXPECT_FALSE(fake->lastInitialColor.isValid());
    EXPECT_EQ(dialog.getAPIReturn(), 0);
}

TEST_F(CommonDialogTest, CustomColoursPersistAcrossDialogsAndOutsideIndexesAreIgnored)
{
    dialog.setCustomColor(0, 0x123456);
    dialog.setCustomColor(16, 0x00FF00);
    EXPECT_EQ(dialog.getCustomColor(0), 0x123456);
    EXPECT_EQ(dialog.getCustomColor(16), -1);
    EXPECT_EQ(dialog.getCustomColor(-1), -1);

    fake->changeCustom = true;
    dialog.VBChooseColor();
    EXPECT_EQ(fake->seenCustomColors[0], GCommonDialog::colorOf(0x123456));
    EXPECT_EQ(dialog.getCustomColor(3), 0x00FF00);
}

TEST_F(CommonDialogTest, FontChoiceIsWrittenBackOnlyOnOk)
{
    QFont font(QStringLiteral("Liberation Mono"), 10);
    QFont chosen(QStringLiteral("Liberation Sans"), 14);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    fake->fontAnswer = chosen;
    ASSERT_TRUE(dialog.VBChooseFont(font));
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.strikeOut());

    fake->fontAnswer.reset();
    QFont kept(QStringLiteral("Liberation Mono"), 10);
    EXPECT_FALSE(dialog.VBChooseFont(kept));
    EXPECT_EQ(kept.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(fake->lastFont.pointSize(), 10);
}

TEST(FileTitle, IsTheNamePart)
{
    GCommonDialog dialog(std::make_shared<FakeDialogs>());
    EXPECT_EQ(dialog.VBGetFileTitle(QStringLiteral("/work/kitchen.tpl")), QStringLiteral("kitchen.tpl"));
    EXPECT_EQ(dialog.VBGetFileTitle(QStringLiteral("/work/")), QString());
    EXPECT_EQ(dialog.VBGetFileTitle(QString()), QString());
}

} // namespace

namespace {

TEST_F(CommonDialogTest, PrintDialogAsksAndHandsBackTheChoicesAndThePrinterValues)
{
    fake->printAnswer = ICommonDialogs::PrintAnswer{a4Landscape(3), ICommonDialogs::RangePages, 2, 4, 3, true, false};
    std::shared_ptr<QPrinter> device;
    qint32 range = ICommonDialogs::RangeAll, from = 1, to = 9, copies = 1;
    bool collate = false, toFile = false;
    qint32 flags = GCommonDialog::PrintNoSelection | 0x1000 | 0x8000;
    PrinterObject printer;
    ASSERT_TRUE(dialog.VBPrintDlg(device, range, from, to, 1, 9, copies, collate, toFile, &printer, nullptr, &flags));

    EXPECT_FALSE(fake->lastPrint.selectionEnabled);
    EXPECT_TRUE(fake->lastPrint.pageRangeEnabled);
    EXPECT_EQ(fake->lastPrint.minPage, 1);
    EXPECT_EQ(fake->lastPrint.maxPage, 9);
    EXPECT_EQ(dialog.getAPIReturn(), 1);
    EXPECT_EQ(device, fake->printAnswer->printer);
    EXPECT_EQ(range, ICommonDialogs::RangePages);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(collate);
    EXPECT_EQ(flags, GCommonDialog::PrintNoSelection | GCommonDialog::PrintPageNums | GCommonDialog::PrintCollate)
        << "hook and template bits cleared";
    EXPECT_EQ(printer.values.value(QStringLiteral("Copies")).toLong(), 3);
    EXPECT_EQ(printer.values.value(QStringLiteral("Orientation")).toLong(), 2);
    EXPECT_EQ(printer.values.value(QStringLiteral("PaperSize")).toLong(), 9) << "A4";
    EXPECT_FALSE(printer.values.contains(QStringLiteral("PrintQuality"))) << "a refused value is skipped";
}

TEST_F(CommonDialogTest, CancelledPrintAndPageSetupChangeNothing)
{
    std::shared_ptr<QPrinter> device = std::make_shared<QPrinter>();
    qint32 range = ICommonDialogs::RangeSelection, from = 1, to = 2, copies = 2, flags = GCommonDialog::PrintCollate;
    bool collate = true, toFile = false;
    PrinterObject printer;
    EXPECT_FALSE(dialog.VBPrintDlg(device, range, from, to, 0, 0, copies, collate, toFile, &printer, nullptr, &flags));
    EXPECT_EQ(dialog.getAPIReturn(), 0);
    EXPECT_FALSE(device);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(range, ICommonDialogs::RangeSelection);

    QMarginsF margins(1, 1, 1, 1);
    qint32 paper = 9, orientation = 1, quality = 0;
    EXPECT_FALSE(dialog.VBPageSetupDlg(false, margins, {}, paper, orientation, quality, &printer));
    EXPECT_EQ(margins, QMarginsF(1, 1, 1, 1));
    EXPECT_EQ(paper, 9);
    EXPECT_TRUE(printer.values.isEmpty());
}

TEST_F(CommonDialogTest, PageSetupHandsBackMarginsAndThePrinterValues)
{
    fake->pageSetupAnswer = ICommonDialogs::PageSetupAnswer{a4Landscape(1), QMarginsF(10, 12, 10, 12)};
    QMarginsF margins(5, 5, 5, 5);
    qint32 paper = 1, orientation = 1, quality = 0;
    PrinterObject printer;
    ASSERT_TRUE(dialog.VBPageSetupDlg(true, margins, QMarginsF(2, 2, 2, 2), paper, orientation, quality, &printer));
    EXPECT_TRUE(fake->lastPageSetup.millimetres);
    EXPECT_EQ(fake->lastPageSetup.minimumMargins, QMarginsF(2, 2, 2, 2));
    EXPECT_EQ(fake->lastPageSetup.paperSize, 1);
    EXPECT_EQ(margins, QMarginsF(10, 12, 10, 12));
    EXPECT_EQ(paper, 9);
    EXPECT_EQ(orientation, 2);
    EXPECT_GT(quality, 0);
    EXPECT_EQ(printer.values.value(QStringLiteral("PaperSize")).toLong(), 9);
    EXPECT_EQ(printer.values.value(QStringLiteral("Copies")).toLong(), 1);
}

// The real print dialogs, answered from the event loop as soon as they are shown: the
// answer is what the printer the dialog edited holds.
TEST(QtPrintDialogs, TheAnswerIsWhatTheDialogsPrinterHolds)
{
    ICommonDialogs::PrintRequest request;
    request.copies = 2;
    request.collate = true;
    request.range = ICommonDialogs::RangePages;
    request.fromPage = 2;
    request.toPage = 3;
    request.minPage = 1;
    request.maxPage = 5;
    bool shownPrint = false;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* shown = qobject_cast<QPrintDialog*>(modal);
        shownPrint = shown != nullptr;
        if (shown) {
            shown->printer()->setCopyCount(4);
            shown->printer()->setPageOrientation(QPageLayout::Landscape);
        }
        if (modal)
            shown ? modal->accept() : modal->reject();
    });
    const auto answer = QtCommonDialogs().runPrintDialog(request);
    ASSERT_TRUE(shownPrint);
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->printer);
    EXPECT_EQ(answer->copies, answer->printer->copyCount());
    EXPECT_EQ(answer->range, ICommonDialogs::RangePages);
    EXPECT_EQ(answer->fromPage, 2);
    EXPECT_EQ(answer->toPage, 3);
    EXPECT_EQ(GCommonDialog::valuesOf(*answer->printer).orientation, 2);

    ICommonDialogs::PageSetupRequest setup;
    setup.millimetres = true;
    setup.paperSize = 11; // A5
    setup.orientation = 2;
    setup.margins = QMarginsF(15, 15, 15, 15);
    bool shownSetup = false;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        shownSetup = qobject_cast<QPageSetupDialog*>(modal) != nullptr;
        if (modal)
            shownSetup ? modal->accept() : modal->reject();
    });
    const auto chosen = QtCommonDialogs().runPageSetupDialog(setup);
    ASSERT_TRUE(shownSetup);
    ASSERT_TRUE(chosen.has_value());
    const auto values = GCommonDialog::valuesOf(*chosen->printer);
    EXPECT_EQ(values.paperSize, 11);
    EXPECT_EQ(values.orientation, 2);
    EXPECT_NEAR(chosen->margins.left(), 15.0, 0.5);
}

// The real dialog, answered from the event loop as soon as it is shown.
TEST(QtFileDialog, ShowsTheRequestAndReportsTheChoice)
{
    QTemporaryDir dir;
    ICommonDialogs::FileRequest request;
    request.save = true;
    request.fileName = dir.filePath(QStringLiteral("kitchen"));
    request.filters = QStringList{"Template File(*.tpl) (*.tpl)", "All files (*)"};
    request.filterIndex = 1;
    request.defaultExtension = QStringLiteral("tpl");
    QStringList seenFilters;
    QString seenSuffix;
    bool confirmsOverwrite = true;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* shown = qobject_cast<QFileDialog*>(modal);
        if (!shown) {
            if (modal)
                modal->reject();
            return;
        }
        seenFilters = shown->nameFilters();
        seenSuffix = shown->defaultSuffix();
        confirmsOverwrite = !shown->testOption(QFileDialog::DontConfirmOverwrite);
        shown->selectNameFilter(request.filters[0]);
        modal->accept();
    });
    const auto answer = QtCommonDialogs().runFileDialog(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(seenFilters, request.filters);
    EXPECT_EQ(seenSuffix, QStringLiteral("tpl"));
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_EQ(answer->files, QStringList{dir.filePath(QStringLiteral("kitchen.tpl"))});
    EXPECT_EQ(answer->filterIndex, 0);
}

} // namespace
