#include "AutomationClient.h"
#include "ClassRecord.h"
#include "ErrorOf.h"
#include "ProgramHomeTest.h"
#include "RaisedError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

const QString program = QStringLiteral(LUMBARD10_PROGRAM);
const QString progId = QStringLiteral("Lumbard10.clsDesignJobExternal");
const QString languageProgId = QStringLiteral("Lumbard10.clsMultiLanguageSupport");

// A call that would wait on a box nobody closes fails instead of hanging the test.
std::shared_ptr<RemoteObject> newDesignJob()
{
    AutomationClient::Options options;
    options.callTimeoutMs = 30000;
    return AutomationClient::create(progId, options);
}

// The program in a home of its own; its server processes are found by that home.
class Lumbard10Test : public ProgramHomeTest {
protected:
    Lumbard10Test() : ProgramHomeTest(program) {}

    // A server left behind by a failed test does not outlive it.
    void TearDown() override
    {
        for (qint64 pid : servers())
            ::kill(pid_t(pid), SIGKILL);
    }

    // The designer processes running in this test's home.
    QList<qint64> servers() const { return processesOf(program); }
};

TEST_F(Lumbard10Test, RegistersItsSingleUseAndItsMultiUseClass)
{
    const struct {
        QString progId;
        const char* classId;
        Instancing instancing;
    } classes[] = {
        {progId, "{BBC34B3F-31F2-4907-8094-6F398949372E}", Instancing::SingleUse},
        {languageProgId, "{7EC3DD67-72F5-4A63-B709-A16FE7907038}", Instancing::MultiUse},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.progId.toStdString());
        const std::optional<ClassRecord> record = ClassRecord::find(c.progId);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->instancing, c.instancing);
        EXPECT_EQ(record->classId, c.classId);
        EXPECT_EQ(QFileInfo(record->executable).fileName(), "lumbard10");
    }
}

TEST_F(Lumbard10Test, TheHostDefinesMandatoryFieldsWhileInitWaits)
{
    auto job = newDesignJob();
    QStringList heard;
    job->setEventHandler([&](const QString& name, const VariantList&) {
        heard << name;
        if (name == QLatin1String("defineMandatoryDataFields"))
            heard << job->call("defineMandatoryDataField", {Variant("Sale.Total")}).toString();
    });
    VariantList texts;
    for (int i = 0; i < 130; ++i)
        texts.append(Variant(VariantList{Variant(QString::number(i)), Variant(QStringLiteral("t%1").arg(i))}));
    job->call("setApplicationDisplayLanguageId", {Variant("pt"), Variant(texts)});
    VariantList engine{Variant(VariantList{Variant("a"), Variant("b")})};
    job->callByRef("setApplicationDisplayLanguageIdForPrintingEngine", engine);
    EXPECT_EQ(engine[0].toArray().size(), 2);
    job->put("LocalFilePath", Variant(home.filePath("local.tpl")));
    job->call("setOptions", {Variant(0)});

    const Variant initialised = job->call("init", {Variant(true), Variant(home.filePath("new.tpl"))});
    EXPECT_EQ(initialised.type(), VarType::Boolean);
    EXPECT_FALSE(initialised.toBool());
    EXPECT_EQ(heard, QStringList({"defineMandatoryDataFields", "True"}));
    EXPECT_TRUE(job->call("defineDataField", {Variant("Sale.Total"), Variant(12.5), Variant(5), Variant(10)}).toBool());
    EXPECT_TRUE(job->call("defineMandatoryDataField", {Variant("Sale.Date")}).toBool());
    EXPECT_EQ(raised([&] { job->call("noSuchMember"); })->number, VbError::ObjectDoesNotSupport);
}

TEST_F(Lumbard10Test, EveryObjectHasAProcessOfItsOwnThatEndsWithIt)
{
    auto first = newDesignJob();
    auto second = newDesignJob();
    // One job per process: a second init of one job would fail.
    EXPECT_FALSE(first->call("init", {Variant(true), Variant(home.filePath("a.tpl"))}).toBool());
    EXPECT_FALSE(second->call("init", {Variant(true), Variant(home.filePath("b.tpl"))}).toBool());
    EXPECT_EQ(servers().size(), 2);

    first->release();
    EXPECT_TRUE(eventually([&] { return servers().size() == 1; }));
    second->call("shutdown");
    second.reset();
    EXPECT_TRUE(eventually([&] { return servers().isEmpty(); }));
}

// The language table's hosts share one process on the socket, which needs no display, and
// each host gets an object of its own there.
TEST_F(Lumbard10Test, TwoHostsGetLanguageTablesOfTheirOwnFromOneWindowlessProcess)
{
    const ScopedEnv noPlatform("QT_QPA_PLATFORM"), noDisplay("DISPLAY"), noWayland("WAYLAND_DISPLAY");
    const auto texts = [](const QStringList& values) {
        VariantList pairs;
        for (const QString& v : values)
            pairs.append(Variant(VariantList{Variant("k"), Variant(v)}));
        return Variant(pairs);
    };
    {
        const auto a = AutomationClient::create(languageProgId);
        const auto b = AutomationClient::create(languageProgId);
        EXPECT_EQ(servers(), QList<qint64>({a->serverProcessId()}));
        EXPECT_EQ(b->serverProcessId(), a->serverProcessId());

        EXPECT_EQ(a->call("setLanguageStringsForLanguageId", {Variant("pt"), texts({"A", "B", "C"})}).type(),
                  VarType::Empty);
        EXPECT_EQ(a->call("getString", {Variant(2)}).toString(), "C");
        const Variant none = b->call("getString", {Variant(0)});
        EXPECT_EQ(none.type(), VarType::String);
        EXPECT_EQ(none.toString(), "");
        EXPECT_EQ(b->call("getLanguageId").toString(), "");

        b->call("setLanguageStringsForLanguageId", {Variant("en"), texts({"x"})});
        EXPECT_EQ(a->call("getLanguageId").toString(), "pt");
        EXPECT_EQ(a->call("getString", {Variant(0)}).toString(), "A");

        const auto error =
            raised([&] { a->call("setLanguageStringsForLanguageId", {Variant("es"), Variant::nothing()}); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, VbError::ObjectVariableNotSet);
        EXPECT_EQ(error->source, "clsMultiLanguageSupport");
        EXPECT_EQ(error->description, "clsMultiLanguageSupport.setLanguageStringsForLanguageId\r\n LanguageId=es\r\n"
                                      "\r\nObject variable not set");
        EXPECT_EQ(a->call("getLanguageId").toString(), "es");
        EXPECT_EQ(a->call("getString", {Variant(0)}).toString(), "");
        EXPECT_EQ(b->call("getString", {Variant(0)}).toString(), "x");
        EXPECT_EQ(b->call("getLanguageName").toString(), "");
    }
    EXPECT_TRUE(eventually([&] { return servers().isEmpty(); }));
}

} // namespace
