#include "ControlValues.h"
#include "DesignJobTestSupport.h"
#include "FixedCellMeasurer.h"
#include "LabelBox.h"
#include "PageCanvas.h"
#include "TemplatePrintEngine.h"
#include "clsPrintJob.h"
#include "clsDataFields.h"
#include "clsPrintPreview.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "frmPageViewerPreview.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace jobtest;

namespace {
// A print job that writes down what the preview hands it, and can be told to fail.
struct PrintJobLog {
    QStringList calls;
    QList<Variant> values;
    QString loadedPath;
    bool fileExistedWhenLoaded = false;
    bool pageWasInPreviewMode = false;
    bool failLoading = false;
    std::shared_ptr<clsTemplatePage> page;
};

class FakePrintJob : public clsPrintJob {
public:
    explicit FakePrintJob(PrintJobLog& log) : m_log(log) {}

    void setDisplayLanguage(const QString& vsLanguageId, const QStringList& varrStrings) override
    {
        m_log.calls << QStringLiteral("setDisplayLanguage %1 %2").arg(vsLanguageId, varrStrings.join(QLatin1Char(',')));
    }
    void loadTemplate(const QString& vsFilePath) override
    {
        m_log.calls << QStringLiteral("loadTemplate");
        m_log.loadedPath = vsFilePath;
        m_log.fileExistedWhenLoaded = QFile::exists(vsFilePath);
        m_log.pageWasInPreviewMode = m_log.page->getPreviewMode();
        if (m_log.failLoading)
            throw RaisedError(interfaceError(9), QStringLiteral("engine"), QStringLiteral("cannot read"));
    }
    void beginData() override { m_log.calls << QStringLiteral("beginData"); }
    void setDataFieldValue(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize) override
    {
        m_log.calls << QStringLiteral("value %1 %2 %3").arg(vsId).arg(vType).arg(viSize);
        m_log.values << vvntValue;
    }
    void endDataRow() override { m_log.calls << QStringLiteral("endDataRow"); }
    void printDocument(qint32 vlCopies, const QString& vsParameter1, const QString& vsParameter2, qint32 vlMode,
                       const std::shared_ptr<IRealPrinter>& voPrinter) override
    {
        m_log.calls << QStringLiteral("printDocument %1 '%2' '%3' %4 %5")
                           .arg(vlCopies)
                           .arg(vsParameter1, vsParameter2)
                           .arg(vlMode)
                           .arg(voPrinter ? voPrinter->getDeviceState() : -1);
    }

private:
    PrintJobLog& m_log;
};

// A job on a new template with a page of one section holding one label, the designer's
// main window with its MDI area, and the print engine a test chooses.
class PrintPreviewTest : public JobFixture {
protected:
    void SetUp() override
    {
        JobFixture::SetUp();
        clsUtilities::instance()->setCharacterWidth(120);
        clsUtilities::instance()->setCharacterHeight(240);
        job = newJob();
        job->setApplicationDisplayLanguageIdForPrintingEngine({QStringLiteral("e0"), QStringLiteral("e1")});
        job->init(true, path("ticket.tpl"));
        page = job->getDummyPage();
        ASSERT_TRUE(page);
        page->addListenerTemplate(&cells);
        log.page = page;
        main.setCentralWidget(area);
        main.show();
    }
    void TearDown() override
    {
        clsPrintJob::setFactory({});
        page->addListenerTemplate(nullptr);
        JobFixture::TearDown();
    }
    void fillPage()
    {
        ASSERT_TRUE(page->CreateContainer(0, 0, 0, QString()));
        ASSERT_TRUE(page->CreateContainer(0, 1, 0, QString()));
        bool raise = false;
        auto label = page->createNonContainer(2, 1, 1, 5, INonContainer::TypeLabel, QString(), raise);
        ASSERT_TRUE(label);
        ControlValues::put(ControlValues::leaf(label)->getValue(), QStringLiteral("HELLO"));
    }
    void useFakeEngine()
    {
        clsPrintJob::setFactory([this] { return std::make_shared<FakePrintJob>(log); });
    }
    void preview()
    {
        clsPrintPreview preview;
        preview.init(job, page);
        preview.printPreview();
    }
    QStringList temporaryFiles() const
    {
        return QDir(clsPrintPreview::temporaryFolder()).entryList(QDir::Files);
    }

    FixedCellMeasurer cells;
    std::shared_ptr<clsDesignJob> job;
    std::shared_ptr<clsTemplatePage> page;
    PrintJobLog log;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};
}

TEST_F(PrintPreviewTest, APageWithoutControlsPreviewsNothing)
{
    useFakeEngine();
    preview();
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_TRUE(notifier->busyStates.isEmpty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(PrintPreviewTest, DrivesTheEngineWithFourSampleRowsOfTheFieldsLastToFirst)
{
    fillPage();
    ASSERT_TRUE(job->defineDataField(QStringLiteral("Total"), 12.5, 5, 8));
    ASSERT_TRUE(job->defineDataField(QStringLiteral("Name"), QStringLiteral("Ann"), 8, 10));
    useFakeEngine();
    preview();

    QStringList expected{QStringLiteral("setDisplayLanguage pt e0,e1"), QStringLiteral("loadTemplate"),
                         QStringLiteral("beginData")};
    for (int row = 0; row < 4; ++row)
        expected << QStringLiteral("value Name 8 10") << QStringLiteral("value Total 5 8") << QStringLiteral("endDataRow");
    expected << QStringLiteral("printDocument 0 '' '' 3 1");
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(log.values.value(6).toString(), QStringLiteral("Ann"));
    EXPECT_DOUBLE_EQ(log.values.value(7).toDouble(), 12.5);

    EXPECT_TRUE(log.fileExistedWhenLoaded);
    EXPECT_TRUE(log.pageWasInPreviewMode);
    EXPECT_TRUE(QFileInfo(log.loadedPath).fileName().startsWith(QStringLiteral("Temp")));
    EXPECT_TRUE(log.loadedPath.endsWith(QStringLiteral(".tpl")));
    EXPECT_FALSE(log.loadedPath.contains(QLatin1Char(':')));
    EXPECT_FALSE(QFile::exists(log.loadedPath)) << "the temporary template is deleted";
    EXPECT_FALSE(page->getPreviewMode());
    EXPECT_TRUE(notifier->shown.isEmpty()) << "a preview's save shows no success box";
    EXPECT_EQ(notifier->busyStates, (QList<bool>{true, false}));
    EXPECT_EQ(area->subWindowList().size(), 1) << "the printer's end shows the preview window";
}

TEST_F(PrintPreviewTest, FieldsWithoutAHostValuePrintTheirTypesDefault)
{
    fillPage();
    ASSERT_TRUE(page->getDataFields()->add(QStringLiteral("Count"), 5, Variant(), 3));
    ASSERT_TRUE(page->getDataFields()->add(QStringLiteral("Paid"), 11, Variant(), 1));
    ASSERT_TRUE(page->getDataFields()->add(QStringLiteral("Note"), 8, Variant(), 4));
    ASSERT_TRUE(page->getDataFields()->add(QStringLiteral("Day"), 7, Variant(), 10));
    useFakeEngine();
    preview();
    ASSERT_GE(log.values.size(), 4);
    EXPECT_EQ(log.values[0].toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(log.values[1].toString(), QString());
    EXPECT_FALSE(log.values[2].toBool());
    EXPECT_DOUBLE_EQ(log.values[3].toDouble(), 0.0);
}

TEST_F(PrintPreviewTest, MissingMandatoryFieldsStopASaveButNotAPreview)
{
    fillPage();
    ASSERT_TRUE(job->defineMandatoryDataField(QStringLiteral("Total")));
    useFakeEngine();
    preview();
    EXPECT_TRUE(log.calls.contains(QStringLiteral("printDocument 0 '' '' 3 1")));
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_FALSE(job->endDesignJob(QString()));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
}

TEST_F(PrintPreviewTest, AFailingEngineLeavesNoPreviewModeNoFileAndNoBusyCursor)
{
    fillPage();
    useFakeEngine();
    log.failLoading = true;
    preview();
    EXPECT_TRUE(log.fileExistedWhenLoaded);
    EXPECT_FALSE(log.calls.contains(QStringLiteral("beginData")));
    EXPECT_FALSE(page->getPreviewMode());
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_EQ(notifier->busyStates, (QList<bool>{true, false}));
    EXPECT_TRUE(notifier->shown.isEmpty()) << "the engine's failure is dropped";
    EXPECT_TRUE(job->endDesignJob(QString()));
    ASSERT_EQ(notifier->shown.size(), 1) << "the next save tells its success again";
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Information);
}

TEST_F(PrintPreviewTest, AFailedSaveEndsThePreviewBeforeTheEngine)
{
    fillPage();
    useFakeEngine();
    // Two labels on top of each other: the job refuses to save the page.
    bool raise = false;
    auto second = page->createNonContainer(10, 1, 1, 3, INonContainer::TypeLabel, QString(), raise);
    ASSERT_TRUE(second);
    ControlValues::put(second->getPosLeft(), 3.0f);
    preview();
    ASSERT_EQ(notifier->shown.size(), 1) << "the job shows its own failure";
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(page->getPreviewMode());
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(notifier->busyStates, (QList<bool>{true, false}));
}

TEST_F(PrintPreviewTest, APreviewLeavesTheLocalCopyAlone)
{
    fillPage();
    useFakeEngine();
    const QString local = path("local.tpl");
    job->setLocalFilePath(local);
    preview();
    EXPECT_FALSE(log.loadedPath.isEmpty());
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_FALSE(QFile::exists(log.loadedPath));
}

TEST_F(PrintPreviewTest, TheEngineDrawsThePageIntoTheShownPreviewWindow)
{
    fillPage();
    TemplatePrintEngine::install();
    preview();
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto* window = qobject_cast<frmPageViewerPreview*>(area->subWindowList().first()->widget());
    ASSERT_TRUE(window);
    QStringList captions;
    for (LabelBox* label : window->lines())
        captions << label->getCaption();
    ASSERT_GE(captions.size(), 3);
    EXPECT_EQ(captions[2], QStringLiteral("  HELLO")) << "line 1 of the page, after the template and line 0";
    EXPECT_FLOAT_EQ(window->pages().first()->getWidth(), page->getWidth());
    EXPECT_TRUE(temporaryFiles().isEmpty());
}
