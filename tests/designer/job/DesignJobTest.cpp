#include "DesignJobTestSupport.h"

#include "ErrorOf.h"
#include "ExpressionServices.h"
#include "IDesignJob.h"

#include <type_traits>

#include "IGeneralControl.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsUtilities.h"
#include "frmLog.h"

namespace {

using namespace jobtest;

const QString crlf = QStringLiteral("\r\n");

using DesignJobTest = JobFixture;

// "Error" box of the message table for an error the table has no own text for.
QString genericBox(const QString& number, const QString& source, const QString& description)
{
    return "t78" + crlf + crlf + "t77:" + number + crlf + "t75:" + source + crlf + "t76:" + description + crlf;
}

TEST_F(DesignJobTest, BlankPathFailsAfterABoxAndLeavesTheJobReadyForAnotherInit)
{
    auto job = newJob();
    const auto error = raised([&] { job->init(true, "   "); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(6001));
    EXPECT_EQ(error->source, "ZPLEX");
    EXPECT_EQ(error->description, "Designer.clsDesignJob.init()" + crlf);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, genericBox("6001", "Designer.clsDesignJob.init()", ""));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(notifier->shown[0].title, "t28");

    EXPECT_FALSE(job->init(true, path("a.tpl")));
}

TEST_F(DesignJobTest, SecondInitFailsAndDropsThePageSoThatAThirdSucceeds)
{
    auto job = newJob();
    EXPECT_FALSE(job->init(true, path("a.tpl")));
    ASSERT_TRUE(job->getDummyPage());
    EXPECT_EQ(job->getDummyPage()->getUnit(), clsUtilities::UnitCharacters);
    EXPECT_TRUE(std::dynamic_pointer_cast<ExpressionServices>(job->getDummyPage()->getExpressionServices()));

    const auto error = raised([&] { job->init(true, path("a.tpl")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(5001));
    EXPECT_EQ(error->description, "Designer.clsDesignJob.init()" + crlf);
    EXPECT_FALSE(job->getDummyPage());
    EXPECT_EQ(errorOf([&] { job->defineMandatoryDataField("x"); }), interfaceError(5001));

    EXPECT_FALSE(job->init(true, path("a.tpl")));
    EXPECT_TRUE(job->getDummyPage());
}

TEST_F(DesignJobTest, TheEventRunsInsideInitOnAnInitialisedJob)
{
    auto job = newJob();
    int raisedCount = 0;
    job->setDefineMandatoryDataFieldsHandler([&] {
        ++raisedCount;
        EXPECT_TRUE(job->defineMandatoryDataField("Total"));
        EXPECT_TRUE(job->defineMandatoryDataField("total")); // already there: accepted
    });
    EXPECT_FALSE(job->init(true, path("a.tpl")));
    EXPECT_EQ(raisedCount, 1);
    const auto mandatory = job->getDummyPage()->getMandatoryDataFields();
    ASSERT_EQ(mandatory->getCount(), 1);
    EXPECT_EQ(mandatory->item(1), "Total");
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(DesignJobTest, AnInitFromTheEventHandlerIsRefusedAndTheInitUnderWayKeepsItsPage)
{
    auto job = newJob();
    std::optional<RaisedError> nested;
    job->setDefineMandatoryDataFieldsHandler([&] { nested = raised([&] { job->init(true, path("b.tpl")); }); });
    EXPECT_FALSE(job->init(true, path("a.tpl")));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->number, interfaceError(5001));
    ASSERT_TRUE(job->getDummyPage());
    EXPECT_TRUE(job->defineDataField("Total", Variant(1), 5, 0)) << "still initialised";
    EXPECT_TRUE(job->design());
    EXPECT_EQ(windows.at(0)->calls.at(2), "loadTemplate " + path("a.tpl") + " 1");
}

TEST_F(DesignJobTest, MembersOutOfTheirStateFailWithInvalidState)
{
    auto job = newJob();
    const struct {
        const char* member;
        std::function<void()> call;
    } cases[] = {
        {"defineDataField", [&] { job->defineDataField("a", Variant(1), 5, 0); }},
        {"defineMandatoryDataField", [&] { job->defineMandatoryDataField("a"); }},
        {"design", [&] { job->design(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        notifier->shown.clear();
        const auto error = raised(c.call);
        ASSERT_TRUE(error);
        const QString source = QStringLiteral("Designer.clsDesignJob.%1()").arg(c.member);
        EXPECT_EQ(error->number, interfaceError(5001));
        EXPECT_EQ(error->source, "ZPLEX");
        EXPECT_EQ(error->description, source + crlf);
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, genericBox("5001", source, ""));
    }
}

TEST_F(DesignJobTest, ABlankMandatoryFieldIsRefusedAsTheHostsBadArgument)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    const QString source = "Designer.clsDesignJob.defineMandatoryDataField()";
    for (const char* id : {"", "   "}) {
        SCOPED_TRACE(id);
        notifier->shown.clear();
        const auto error = raised([&] { job->defineMandatoryDataField(id); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, interfaceError(6006));
        EXPECT_EQ(error->source, "ZPLEX");
        EXPECT_EQ(error->description, source);
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, genericBox("6006", source, ""));
    }
    EXPECT_EQ(job->getDummyPage()->getMandatoryDataFields()->getCount(), 0);
    EXPECT_TRUE(job->defineMandatoryDataField("Total")) << "the job stays initialised";
}

TEST_F(DesignJobTest, AfterShutdownTheJobTakesNoFurtherStep)
{
    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised);
        auto job = newJob();
        if (initialised)
            job->init(true, path("a.tpl"));
        job->shutdown();
        EXPECT_EQ(notifier->beeps, 1);
        const struct {
            const char* member;
            std::function<void()> call;
        } cases[] = {
            {"init", [&] { job->init(true, path("b.tpl")); }},
            {"defineDataField", [&] { job->defineDataField("a", Variant(1), 5, 0); }},
            {"defineMandatoryDataField", [&] { job->defineMandatoryDataField("a"); }},
            {"design", [&] { job->design(); }},
            {"init", [&] { job->init(true, path("b.tpl")); }}, // a refused init does not reopen the job
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.member);
            const auto error = raised(c.call);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->number, interfaceError(5001));
            EXPECT_EQ(error->description, QStringLiteral("Designer.clsDesignJob.%1()").arg(c.member) + crlf);
        }
        EXPECT_TRUE(windows.empty()) << "no window without the job's texts";

        // The texts would go to a language object that is no more.
        const auto language = raised([&] { job->setApplicationDisplayLanguageId("pt", numberedTexts()); });
        ASSERT_TRUE(language);
        EXPECT_EQ(language->number, interfaceError(6701));
        EXPECT_TRUE(clsMultiLanguageSupport::text(28).isEmpty());

        job.reset();
        EXPECT_EQ(notifier->beeps, 1) << "one beep for one end";
        notifier->beeps = 0;
    }
}

TEST_F(DesignJobTest, DefineDataFieldAddsValidNamesAndRedefinesFieldsWhateverTheirCase)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    const auto fields = job->getDummyPage()->getDataFields();

    EXPECT_TRUE(job->defineDataField("Sale.Total", Variant(12.5), 5, 8));
    EXPECT_TRUE(job->defineDataField("Count", Variant("many"), 5, 0)); // kept without a value
    ASSERT_EQ(fields->getCount(), 2);
    EXPECT_EQ(fields->item("sale.total")->getValueState(), 0);
    EXPECT_EQ(fields->item("Count")->getValueState(), 2);

    EXPECT_TRUE(job->defineDataField("SALE.TOTAL", Variant("Ten"), 8, 20));
    ASSERT_EQ(fields->getCount(), 2);
    const auto redefined = fields->item("Sale.Total");
    EXPECT_EQ(redefined->getType(), 8);
    EXPECT_EQ(redefined->getSize(), 20);
    EXPECT_EQ(redefined->getValue().toString(), "Ten");
    EXPECT_EQ(redefined->getValueState(), 0);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(DesignJobTest, DefineDataFieldFailuresShowTheirCauseAndReach6005)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    job->defineDataField("Total", Variant(1), 5, 0);
    const struct {
        const char* id;
        Variant value;
        qint32 type;
        qint16 size;
        const char* boxSource;
    } cases[] = {
        {"1abc", Variant(1), 5, 0, "Designer.clsPrintJob.defineDataField"},
        {"a..b", Variant(1), 5, 0, "Designer.clsPrintJob.defineDataField"},
        {"Fresh", Variant(1), 3, 0, "Designer.clsDesignJob.defineDataField()"}, // unknown type
        {"total", Variant(1), 6, 0, "Designer.clsDesignJob.defineDataField"},
        {"total", Variant(1), 5, -1, "Designer.clsDesignJob.defineDataField"},
        {"total", Variant("x"), 5, 0, "Designer.clsDesignJob.defineDataField"}, // does not convert
        {"total", Variant::null(), 5, 0, "Designer.clsDesignJob.defineDataField"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        notifier->shown.clear();
        const auto error = raised([&] { job->defineDataField(c.id, c.value, c.type, c.size); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, interfaceError(6005));
        EXPECT_EQ(error->source, "ZPLEX");
        EXPECT_EQ(error->description, "Designer.clsDesignJob.defineDataField()");
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, genericBox("6005", c.boxSource, c.id));
    }
    const auto fields = job->getDummyPage()->getDataFields();
    EXPECT_EQ(fields->getCount(), 1);
    EXPECT_EQ(fields->item("Total")->getValueState(), 2); // the failed redefinition left it without a value
}

TEST_F(DesignJobTest, DesignOpensTheWindowOnThePageAndHandsItTheJob)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    job->defineDataField("Count", Variant("many"), 5, 0);
    EXPECT_TRUE(job->design());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->calls,
              QStringList({"load", "setOwnerObject", "loadTemplate " + path("a.tpl") + " 1", "show"}));
    EXPECT_EQ(windows[0]->owner, job);
    // A new template keeps every field.
    EXPECT_EQ(job->getDummyPage()->getDataFields()->getCount(), 1);
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(errorOf([&] { job->design(); }), interfaceError(5001));
}

TEST_F(DesignJobTest, DesignWithoutAMainWindowFailsAndStaysInitialised)
{
    IDesignerMainWindow::setFactory({});
    auto job = newJob();
    job->init(true, path("a.tpl"));
    const auto error = raised([&] { job->design(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(6002));
    EXPECT_EQ(error->source, "ZPLEX");
    EXPECT_EQ(error->description, "Designer.clsDesignJob.design()");
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text,
              genericBox("2147221933", "Lumbard10.frmMDI", "The designer's main window is not available"));
    EXPECT_TRUE(job->defineMandatoryDataField("still.initialised"));
}

TEST_F(DesignJobTest, AFailingWindowIsLetGoSoThatTheJobCanEnd)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    nextWindowFailsAt = "loadTemplate";
    const auto error = raised([&] { job->design(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(6002));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, genericBox("7000", "frmMDI", "window failed"));
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->calls.mid(3), QStringList({"setOwnerObject(nothing)", "unload"}));
    EXPECT_FALSE(windows[0]->owner);

    nextWindowFailsAt.clear();
    EXPECT_TRUE(job->design());
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1]->owner, job);
}

TEST_F(DesignJobTest, TheJobEndsWhenTheWindowLetsGoOfIt)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    job->setOptions(8);
    job->design();
    const std::weak_ptr<clsDesignJob> watch = job;
    job.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(notifier->beeps, 0);

    windows[0]->close();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(notifier->beeps, 1);
    EXPECT_TRUE(clsMultiLanguageSupport::text(28).isEmpty());
}

TEST_F(DesignJobTest, TheEndReleasesTheProcessWideObjectsAndBeepsOnce)
{
    auto job = newJob();
    const auto utilities = clsUtilities::instance();
    frmLog::instance().addEntry("entry");
    EXPECT_EQ(clsMultiLanguageSupport::processWide()->getLanguageId(), "pt");
    job.reset();
    EXPECT_EQ(notifier->beeps, 1);
    EXPECT_FALSE(frmLog::isLoaded());
    EXPECT_NE(clsUtilities::instance(), utilities);
    EXPECT_TRUE(clsMultiLanguageSupport::processWide()->getLanguageId().isEmpty());
}

TEST_F(DesignJobTest, AJobStartsWithAnEmptyLanguageList)
{
    auto texts = numberedTexts();
    auto before = std::make_shared<clsMultiLanguageSupport>();
    before->setLanguageStringsForLanguageId("en", texts);
    clsMultiLanguageSupport::installProcessWide(before);
    auto job = std::make_shared<clsDesignJob>();
    EXPECT_TRUE(clsMultiLanguageSupport::processWide()->getLanguageId().isEmpty());
    EXPECT_TRUE(clsMultiLanguageSupport::text(0).isEmpty());
}

TEST_F(DesignJobTest, LanguageFailureIsShownAndRaisedAs6701)
{
    auto job = newJob();
    const auto error = raised([&] { job->setApplicationDisplayLanguageId("de", nullptr); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(6701));
    EXPECT_EQ(error->source, "ZPLEX");
    EXPECT_EQ(error->description, "Designer.clsDesignJob.setLanguageId()");
    ASSERT_EQ(notifier->shown.size(), 1);
    // The box is titled with the new, still empty list.
    EXPECT_TRUE(notifier->shown[0].title.isEmpty());
    EXPECT_TRUE(notifier->shown[0].text.contains(":2147221595\r\n:clsMultiLanguageSupport\r\n"));
}

TEST_F(DesignJobTest, PrintingEngineStringsAreACopy)
{
    auto job = newJob();
    EXPECT_TRUE(job->getApplicationDisplayLanguageIdForPrintingEngine().isEmpty());
    QStringList strings{"a", "b"};
    job->setApplicationDisplayLanguageIdForPrintingEngine(strings);
    strings[0] = "changed";
    EXPECT_EQ(job->getApplicationDisplayLanguageIdForPrintingEngine(), QStringList({"a", "b"}));
}

TEST_F(DesignJobTest, SavingAPageWithoutSectionsIsAnInternalError)
{
    auto job = newJob();
    job->init(true, path("a.tpl"));
    EXPECT_FALSE(job->endDesignJob(QString()));
    job->getDummyPage()->setPreviewMode(true);
    EXPECT_FALSE(job->endDesignJob(path("preview.tpl")));
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, "t58t68");
    EXPECT_EQ(notifier->shown[1].text, "t59t68");
    EXPECT_FALSE(QFile::exists(path("a.tpl")));
}

TEST(DesignJobErrorBox, EveryNumberHasItsText)
{
    ScopedRecordingNotifier notifier;
    auto job = std::make_shared<clsDesignJob>();
    job->setApplicationDisplayLanguageId("pt", numberedTexts());
    const QString s = "src";
    const QString d = "desc";
    const struct {
        qint32 number;
        QString text;
    } cases[] = {
        {5502, "t62" + crlf + crlf + "t76:desc" + crlf},
        {5504, "t65"},
        {5506, "t67srct57desc'!"},
        {5508, "t81srct53" + crlf + "desc"},
        {5510, "t67srct55desc'!"},
        {5511, "t67srct54"},
        {5512, "t67srct56desc'!"},
        {5513, "t74"},
        {5514, "t123"},
        {6002, "t79" + crlf + crlf + "t75:src" + crlf + "t76:desc" + crlf},
        {6103, "t58t68"},
        {6104, "t59t68"},
        {6701, "t80" + crlf + crlf + "t75:src" + crlf + "t76:desc" + crlf},
        {5503, genericBox("5503", s, d)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(clsDesignJob::errorBoxText(interfaceError(c.number), s, d), c.text);
    }
    EXPECT_EQ(clsDesignJob::errorBoxText(VbError::ObjectVariableNotSet, s, d), genericBox("2147221595", s, d));
}

} // namespace

namespace {
// The interface names the job's own road: a thin adapter over a job fills it.
class DesignJobAdapter : public IDesignJob {
public:
    explicit DesignJobAdapter(std::shared_ptr<clsDesignJob> job) : job(std::move(job)) {}
    bool init(bool vbNewTemplate, const QString& vsTemplateFilePath) override
    {
        return job->init(vbNewTemplate, vsTemplateFilePath);
    }
    bool defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize) override
    {
        return job->defineDataField(vsId, vvntValue, vType, viSize);
    }
    bool design() override { return job->design(); }
    bool endDesignJob(const QString& vsTemplateFilePath) override { return job->endDesignJob(vsTemplateFilePath); }

    std::shared_ptr<clsDesignJob> job;
};
}

TEST_F(DesignJobTest, TheInterfaceIsDeclaredButTheJobDoesNotImplementIt)
{
    static_assert(std::is_abstract_v<IDesignJob>);
    static_assert(!std::is_base_of_v<IDesignJob, clsDesignJob>);
    DesignJobAdapter adapter(newJob());
    IDesignJob& road = adapter;
    EXPECT_FALSE(road.init(true, path("a.tpl")));
    EXPECT_TRUE(road.defineDataField(QStringLiteral("Total"), Variant(2.5), 5, 10));
    EXPECT_TRUE(adapter.job->getDummyPage()->getDataFields()->item(QStringLiteral("Total")));
}
