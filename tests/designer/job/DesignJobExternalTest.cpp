#include "AutomationDocument.h"
#include "DesignJobTestSupport.h"

#include "clsDesignJobExternal.h"
#include "clsDataFields.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "enumErrorCodesDesignJob.h"

#include <functional>

namespace {

using namespace jobtest;

// The host's sink: counts the events and runs its handler for each.
class HostSink : public Dispatch::EventSink {
public:
    void dispatchEvent(Dispatch&, const QString& name, const VariantList& args, bool wait) override
    {
        events << name;
        lastArguments.insert(name, args);
        waited = wait;
        if (handler)
            handler();
    }
    QStringList events;
    QMap<QString, VariantList> lastArguments; // of each event heard
    bool waited = false;
    std::function<void()> handler;
};

Variant pairs(const QStringList& values)
{
    VariantList list;
    for (const QString& v : values)
        list.append(Variant(VariantList{Variant(QString()), Variant(v)}));
    return Variant(list);
}

class DesignJobExternalTest : public JobFixture {
protected:
    void TearDown() override
    {
        if (object)
            object->removeEventSink(&sink);
        object.reset();
        JobFixture::TearDown();
    }

    Variant call(const QString& member, const VariantList& args = {}) { return object->invoke(member, args); }

    std::shared_ptr<clsDesignJobExternal> object = std::make_shared<clsDesignJobExternal>();
    HostSink sink;
};

TEST_F(DesignJobExternalTest, TheHostDefinesMandatoryFieldsInsideInit)
{
    object->addEventSink(&sink);
    sink.handler = [this] { EXPECT_TRUE(call("defineMandatoryDataField", {Variant("Total")}).toBool()); };
    call("setApplicationDisplayLanguageId", {Variant("pt"), pairs({"t0", "t1"})});
    EXPECT_EQ(clsMultiLanguageSupport::processWide()->getLanguageId(), "pt");
    EXPECT_EQ(clsMultiLanguageSupport::text(1), "t1");

    const Variant result = call("init", {Variant(true), Variant(path("a.tpl"))});
    EXPECT_EQ(result.type(), VarType::Boolean);
    EXPECT_FALSE(result.toBool());
    EXPECT_EQ(sink.events, QStringList({"defineMandatoryDataFields"}));
    EXPECT_TRUE(sink.waited);
    EXPECT_TRUE(call("defineDataField", {Variant("Total"), Variant(3), Variant(5), Variant(4)}).toBool());
    EXPECT_TRUE(call("design").toBool());
    const auto page = windows.at(0)->owner->getDummyPage();
    EXPECT_EQ(page->getMandatoryDataFields()->getCount(), 1);
    EXPECT_EQ(page->getDataFields()->getCount(), 1);
}

// Hosts are written from docs/automation.md: its tables list exactly the members served, with
// their parameters, and the event with its arguments.
TEST_F(DesignJobExternalTest, TheHostDocumentListsTheMembersAndEventsServed)
{
    const QString progId = QString::fromLatin1(clsDesignJobExternal::progId);
    const QList<AutomationDocument::Member> members = AutomationDocument::table(progId, QStringLiteral("members"));
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(AutomationDocument::memberDifferences(*object, members), "");

    object->addEventSink(&sink);
    call("init", {Variant(true), Variant(path("a.tpl"))});
    const QList<AutomationDocument::Member> events = AutomationDocument::table(progId, QStringLiteral("events"));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(AutomationDocument::eventDifferences(sink.lastArguments, events), "");
}

TEST_F(DesignJobExternalTest, WithoutASinkInitStillWorks)
{
    EXPECT_FALSE(object->init(true, path("a.tpl")));
}

TEST_F(DesignJobExternalTest, AfterDesignEveryMemberButShutdownHasNoObject)
{
    object->init(true, path("a.tpl"));
    EXPECT_TRUE(object->design());
    const struct {
        const char* member;
        VariantList args;
    } cases[] = {
        {"setOptions", {Variant(1)}},
        {"init", {Variant(true), Variant("b.tpl")}},
        {"defineDataField", {Variant("a"), Variant(1), Variant(5), Variant(0)}},
        {"defineMandatoryDataField", {Variant("a")}},
        {"design", {}},
        {"setApplicationDisplayLanguageId", {Variant("pt"), pairs({})}},
        {"setApplicationDisplayLanguageIdForPrintingEngine", {Variant(VariantList{Variant("x")})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const auto error = raised([&] { call(c.member, c.args); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, VbError::ObjectVariableNotSet);
    }
    EXPECT_EQ(raised([&] { object->put("LocalFilePath", Variant("x")); })->number, VbError::ObjectVariableNotSet);
    call("shutdown");
    EXPECT_EQ(notifier->beeps, 0);
    EXPECT_TRUE(notifier->shown.isEmpty());

    // Letting go of the object leaves the window and its job alone.
    object.reset();
    EXPECT_EQ(notifier->beeps, 0);
    EXPECT_TRUE(windows.at(0)->owner);
}

TEST_F(DesignJobExternalTest, ACallArrivingWhileDesignRunsFindsTheJobBusy)
{
    object->init(true, path("a.tpl"));
    std::optional<RaisedError> nestedDesign, nestedInit;
    nextWindowHook = [&] {
        nestedDesign = raised([&] { call("design"); });
        nestedInit = raised([&] { call("init", {Variant(true), Variant(path("b.tpl"))}); });
    };
    EXPECT_TRUE(call("design").toBool());
    ASSERT_TRUE(nestedDesign);
    EXPECT_EQ(nestedDesign->number, DJ_ErrInvalidState);
    ASSERT_TRUE(nestedInit);
    EXPECT_EQ(nestedInit->number, DJ_ErrInvalidState);
    ASSERT_EQ(windows.size(), 1u) << "one job, one main window";
    ASSERT_TRUE(windows.at(0)->owner);
    EXPECT_TRUE(windows.at(0)->owner->getDummyPage()) << "the page under design stays";
    EXPECT_EQ(raised([&] { call("design"); })->number, VbError::ObjectVariableNotSet);
}

TEST_F(DesignJobExternalTest, ReleasingTheObjectBeforeDesignEndsTheJob)
{
    object->init(true, path("a.tpl"));
    object.reset();
    EXPECT_EQ(notifier->beeps, 1);
    EXPECT_TRUE(windows.empty());
}

TEST_F(DesignJobExternalTest, AfterShutdownTheHostIsToldTheJobCannotDesign)
{
    call("init", {Variant(true), Variant(path("a.tpl"))});
    call("shutdown");
    EXPECT_EQ(raised([&] { call("design"); })->number, DJ_ErrInvalidState);
    EXPECT_TRUE(windows.empty());
    object.reset();
    EXPECT_EQ(notifier->beeps, 1);
}

TEST_F(DesignJobExternalTest, JobErrorsReachTheHostUnchangedAndAFailedDesignKeepsTheJob)
{
    const auto initError = raised([&] { call("init", {Variant(true), Variant(" ")}); });
    ASSERT_TRUE(initError);
    EXPECT_EQ(initError->number, interfaceError(6001));
    EXPECT_EQ(initError->source, "ZPLEX");
    EXPECT_EQ(initError->description, "Designer.clsDesignJob.init()\r\n");

    EXPECT_EQ(raised([&] { call("design"); })->number, DJ_ErrInvalidState);
    EXPECT_EQ(raised([&] { call("setApplicationDisplayLanguageId", {Variant("pt"), Variant::nothing()}); })->number,
              DJ_ErrMultiLanguageSupportUnableToLoadLanguageFile);

    call("init", {Variant(true), Variant(path("a.tpl"))});
    IDesignerMainWindow::setFactory({});
    EXPECT_EQ(raised([&] { call("design"); })->number, DJ_ErrNotAbleToOpenDocumentDesigner);
    EXPECT_TRUE(call("defineMandatoryDataField", {Variant("still.here")}).toBool());
}

// A list that does not convert is a type mismatch of the call, as every other conversion
// is: no box, and the empty source the host sees for 13.
TEST_F(DesignJobExternalTest, LanguageListsThatDoNotConvertFailWithATypeMismatch)
{
    const struct {
        const char* what;
        Variant texts;
    } cases[] = {
        {"a pair of one text", Variant(VariantList{Variant(VariantList{Variant("a")})})},
        {"a pair of three texts", Variant(VariantList{Variant(VariantList{Variant("a"), Variant("b"), Variant("c")})})},
        {"a text for a pair", Variant(VariantList{Variant("a")})},
        {"a text for the list", Variant("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto error = raised([&] { call("setApplicationDisplayLanguageId", {Variant("pt"), c.texts}); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, VbError::TypeMismatch);
        EXPECT_EQ(error->source, QString());
    }
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(DesignJobExternalTest, SettingsReachTheJob)
{
    QString received;
    QStringList engineStrings;
    object->init(true, path("a.tpl"));
    call("setOptions", {Variant(8)});
    object->put("LocalFilePath", Variant(path("local.tpl")));
    VariantList texts{Variant(VariantList{Variant("one"), Variant("two")})};
    object->invoke("setApplicationDisplayLanguageIdForPrintingEngine", texts);
    object->design();
    const auto job = windows.at(0)->owner;
    EXPECT_EQ(job->getOptions(), 8);
    EXPECT_EQ(job->getApplicationDisplayLanguageIdForPrintingEngine(), QStringList({"one", "two"}));
    EXPECT_EQ(raised([&] { object->invoke("LocalFilePath", {}); })->number, VbError::ObjectDoesNotSupport);
}

TEST(DesignJobErrorCodes, AreTheInterfaceErrorsTheHostSees)
{
    EXPECT_EQ(DJ_ErrDesignJobDefineDataFieldFailed, -2147215499);
    EXPECT_EQ(DJ_ErrDesignJobDefineMandatoryDataFieldFailed, -2147215498);
    EXPECT_EQ(DJ_ErrDesignJobInitializationFailed, -2147215497);
    EXPECT_EQ(DJ_ErrInvalidState, -2147216503);
    EXPECT_EQ(DJ_ErrInvalidTemplate, -2147216002);
    EXPECT_EQ(DJ_ErrMultiLanguageSupportUnableToLoadLanguageFile, -2147214803);
    EXPECT_EQ(DJ_ErrNotAbleToOpenDocumentDesigner, -2147215502);
    EXPECT_EQ(DJ_ErrUnableToLoadTemplate, -2147216001);
}

} // namespace
