#include "ErrorOf.h"
#include "LabelBox.h"
#include "NumberedLanguage.h"
#include "PageCanvas.h"
#include "PictureBox.h"
#include "ScrollBarsLayout.h"
#include "clsMultiLanguageSupport.h"
#include "clsUtilities.h"
#include "frmPageViewerPreview.h"

#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsUtilities::release();
        clsUtilities::instance()->setCharacterWidth(120);
        clsUtilities::instance()->setCharacterHeight(240);
        window = frmPageViewerPreview::create();
    }
    void TearDown() override
    {
        window.reset();
        clsUtilities::release();
    }
    // A page in characters, as the printer sets the window up.
    void charactersPage(float width, float height)
    {
        window->setMeasurementsUnit(4);
        window->createPage(1, width, height);
        window->setFontName(QStringLiteral("Courier New"));
        window->setFontSize(0);
    }

    std::shared_ptr<frmPageViewerPreview> window;
};
}

TEST_F(PreviewWindowTest, SetUpShowsOneSmallPageAndDeclinesEveryCommand)
{
    ASSERT_EQ(window->pages().size(), 1);
    EXPECT_FLOAT_EQ(window->pages().first()->getWidth(), 400);
    EXPECT_FALSE(window->pages().first()->getGridShown());
    EXPECT_FLOAT_EQ(window->getPageInterval(), 120);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->commandHandler(nullptr));
}

TEST_F(PreviewWindowTest, PagesStackAPageIntervalApart)
{
    charactersPage(40, 30);
    EXPECT_FLOAT_EQ(window->getPageInterval(), 1) << "120 twips is half a line, raised to one";
    EXPECT_FLOAT_EQ(window->getContainerInternalMargin(), 1) << "a page interval off the canvas's edges";
    window->createPage(2, 40, 30);
    window->createPage(3, 40, 20);
    ASSERT_EQ(window->pages().size(), 3);
    EXPECT_FLOAT_EQ(window->pages()[0]->getTop(), 1);
    EXPECT_FLOAT_EQ(window->pages()[1]->getTop(), 32);
    EXPECT_FLOAT_EQ(window->pages()[2]->getTop(), 63);
    EXPECT_FLOAT_EQ(window->getCurrentY(), 63) << "the next line goes to the new page's top";
    EXPECT_FLOAT_EQ(window->canvas()->getHeight(), 84);
    ASSERT_EQ(window->shadows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(window->shadows()[i]->getTop(), window->pages()[i]->getTop()) << "each page casts a shadow";
        EXPECT_FLOAT_EQ(window->shadows()[i]->getHeight(), window->pages()[i]->getHeight());
    }
    window->createPage(2, 10, 10);
    EXPECT_FLOAT_EQ(window->pages()[1]->getWidth(), 40) << "an earlier page number changes nothing";
}

TEST_F(PreviewWindowTest, LinesStackByTheirHeightAndGrowTheLastPage)
{
    charactersPage(40, 3);
    for (int i = 0; i < 5; ++i)
        window->printLine(QStringLiteral("line %1").arg(i), 7, 9);
    const auto& labels = window->lines();
    ASSERT_EQ(labels.size(), 6);
    EXPECT_FALSE(labels.first()->isVisibleTo(window.get())) << "element 0 is the template";
    EXPECT_EQ(labels[5]->getCaption(), QStringLiteral("line 4"));
    EXPECT_FLOAT_EQ(labels[5]->getTop(), 1 + 4);
    EXPECT_FLOAT_EQ(labels[5]->getLeft(), 1);
    EXPECT_FLOAT_EQ(labels[5]->getWidth(), 40);
    EXPECT_FLOAT_EQ(window->pages().first()->getHeight(), 5) << "one line height per line past the bottom";
    EXPECT_FLOAT_EQ(window->shadows().first()->getHeight(), 5) << "the shadow grows with its page";
    EXPECT_FLOAT_EQ(window->canvas()->getHeight(), 1 + 5 + 1);
}

TEST_F(PreviewWindowTest, LineHeightFollowsTheFontSizeCode)
{
    charactersPage(40, 30);
    window->printLine(QStringLiteral("small"), 0, 0);
    window->setFontSize(2);
    window->printLine(QStringLiteral("BIG"), 0, 1);
    const auto& labels = window->lines();
    EXPECT_FLOAT_EQ(labels[1]->getHeight(), 1);
    EXPECT_FLOAT_EQ(labels[2]->getHeight(), 2);
    EXPECT_FLOAT_EQ(labels[2]->getFontSize(), 20);
}

// The engine may print empty lines before any field set a font: they still take a line each.
TEST_F(PreviewWindowTest, LinesBeforeAnyFontTakeALineOfTheWindowFont)
{
    for (const qint32 unit : {4, 5}) {
        SCOPED_TRACE(unit);
        window = frmPageViewerPreview::create();
        window->setMeasurementsUnit(unit);
        window->createPage(1, 30, 10);
        window->printLine(QString(), 0, 0);
        window->printLine(QStringLiteral("A"), 0, 1);
        const auto& labels = window->lines();
        ASSERT_EQ(labels.size(), 3);
        EXPECT_FLOAT_EQ(labels[1]->getHeight(), 1) << "one whole unit, as font code 0 gives";
        EXPECT_FLOAT_EQ(labels[2]->getTop(), labels[1]->getTop() + 1);
    }
}

TEST_F(PreviewWindowTest, InchesKeepThePageIntervalAndRaiseLinesToAWholeInch)
{
    window->setMeasurementsUnit(5);
    EXPECT_NEAR(window->getPageInterval(), 120.0 / 1440.0, 1e-6);
    window->createPage(1, 3, 4);
    window->createPage(2, 3, 4);
    EXPECT_NEAR(window->pages()[1]->getTop(), 4 + 2 * 120.0 / 1440.0, 1e-4) << "margin and page interval";
    window->setFontSize(0);
    window->printLine(QStringLiteral("x"), 0, 0);
    EXPECT_FLOAT_EQ(window->lines().last()->getHeight(), 1);
}

TEST_F(PreviewWindowTest, LinesThatFillAPageExactlyDoNotGrowItInAnyUnit)
{
    const struct {
        qint32 unit;
        float width, height;
    } cases[] = {{4, 40, 3}, {5, 3, 3}, {7, 8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        window = frmPageViewerPreview::create();
        window->setMeasurementsUnit(c.unit);
        window->createPage(1, c.width, c.height);
        window->setFontName(QStringLiteral("Courier New"));
        window->setFontSize(0);
        const float line = window->lines().first()->getHeight();
        const int fitting = static_cast<int>(c.height / line);
        for (int i = 0; i < fitting; ++i)
            window->printLine(QStringLiteral("x"), 0, 0);
        EXPECT_FLOAT_EQ(window->pages().first()->getHeight(), c.height);
        window->printLine(QStringLiteral("x"), 0, 0);
        EXPECT_NEAR(window->pages().first()->getHeight(), c.height + line, 1e-4) << "one more line, one more line height";
    }
}

TEST_F(PreviewWindowTest, PicturesGoBesideThePageLeftAndFailuresLeaveThemHidden)
{
    charactersPage(40, 30);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    window->printPicture(file, 5, 0, 4, 2);
    ASSERT_EQ(window->pictures().size(), 2);
    PictureBox* shown = window->pictures().last();
    EXPECT_TRUE(shown->hasPicture());
    EXPECT_FLOAT_EQ(shown->getLeft(), 1 + 5);
    EXPECT_FLOAT_EQ(window->getCurrentY(), 1 + 2);

    EXPECT_EQ(errorOf([&] { window->printPicture(folder.filePath(QStringLiteral("none.png")), 0, 0, 1, 1); }), 53);
    const QString notAPicture = folder.filePath(QStringLiteral("text.png"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    EXPECT_EQ(errorOf([&] { window->printPicture(notAPicture, 0, 0, 1, 1); }), frmPageViewerPreview::InvalidPicture);
    EXPECT_FALSE(window->pictures().last()->isVisibleTo(window.get()));
    EXPECT_FLOAT_EQ(window->getCurrentY(), 1 + 2) << "a failed picture takes no room";
}

TEST_F(PreviewWindowTest, ShownTheWindowJoinsTheMainWindowsMdiArea)
{
    auto* main = new QMainWindow;
    auto* area = new QMdiArea;
    main->setCentralWidget(area);
    main->show();
    QPointer<frmPageViewerPreview> shown = window.get();
    window->showPreview();
    window.reset();
    ASSERT_TRUE(shown) << "the main window owns it now";
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->widget(), shown.data());
    EXPECT_TRUE(shown->isVisible());
    delete main;
    EXPECT_FALSE(shown) << "closing the main window closes the preview";
}

TEST_F(PreviewWindowTest, BarsHugTheRightAndBottomEdgesAroundTheViewport)
{
    window->resize(400, 300);
    window->show();
    QScrollBar* vertical = window->verticalBar();
    QScrollBar* horizontal = window->horizontalBar();
    expectBarsOnTheEdgesAroundTheViewport(window->rect(), vertical->geometry(), horizontal->geometry(),
                                          window->canvas()->parentWidget()->geometry());
    EXPECT_TRUE(vertical->isVisible() && horizontal->isVisible());
}

TEST_F(PreviewWindowTest, CaptionIsTheWordPreviewAndInitDocNamesTheTemplate)
{
    installNumberedLanguage(30);
    auto fresh = frmPageViewerPreview::create();
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("t29"));
    fresh->setDocumentName(QStringLiteral("kitchen.tpl"));
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("t29 - kitchen.tpl")) << "the printer names the template";
    clsMultiLanguageSupport::releaseProcessWide();

    QWidget parent;
    EXPECT_FALSE(fresh->initDoc(&parent, nullptr, QStringLiteral("/t/a.tpl"), false)) << "no command-bar host given";
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Preview /t/a.tpl"));
    EXPECT_EQ(fresh->getMdiFormMain(), &parent);
    EXPECT_TRUE(fresh->isVisible());
}
