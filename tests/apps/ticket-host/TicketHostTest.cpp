#include "ClassRecord.h"
#include "ProgramHomeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString hostProgram = QStringLiteral(TICKET_HOST_PROGRAM);
const QString designerProgram = QStringLiteral(LUMBARD10_PROGRAM);

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList userLog; // what the simulated user saw and did in the designer
};

// The host stand-in in a home of its own, the designer unregistered there, with a
// simulated user in every designer process it starts.
class TicketHostTest : public HomeTest {
protected:
    // A designer left behind by a failed test does not outlive it.
    void TearDown() override
    {
        for (qint64 pid : designers())
            ::kill(pid_t(pid), SIGKILL);
    }

    HostRun run(const QStringList& arguments, const QStringList& clicks = {}, const QString& locale = QStringLiteral("C"),
                const QString& fakeDesigner = {})
    {
        const QString log = home.filePath("user.log");
        QFile::remove(log);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_PLUGIN_PATH", QStringLiteral(DESIGNER_USER_PLUGINS));
        environment.insert("QT_QPA_GENERIC_PLUGINS", "designeruser");
        environment.insert("DESIGNER_USER_LOG", log);
        environment.insert("DESIGNER_USER_CLICKS", clicks.join('|'));
        environment.remove("LC_ALL");
        environment.remove("LC_MESSAGES");
        environment.insert("LANG", locale);
        environment.insert("FAKE_DESIGNER", fakeDesigner);
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(hostProgram, arguments);
        HostRun result;
        EXPECT_TRUE(host.waitForFinished(120000)) << "ticket-host did not end";
        result.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        result.out = QString::fromUtf8(host.readAllStandardOutput());
        result.err = QString::fromUtf8(host.readAllStandardError());
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            result.userLog = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        return result;
    }

    QString write(const QString& name, const QByteArray& content)
    {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The designer processes running in this test's home.
    QList<qint64> designers() const { return processesOf(designerProgram); }
};

const QByteArray goodFields = R"({"fields": [
    {"id": "Sale.Number", "type": "numeric", "size": 6, "value": 1024, "mandatory": true},
    {"id": "Sale.Date", "type": "date", "size": 16, "value": "2026-12-16T10:30:00"},
    {"id": "Item.Description", "type": "text", "size": 18, "value": "Water 1.5 l"}
]})";

TEST_F(TicketHostTest, TheSampleOpensInPortugueseAndASaveWritesWhereTheHostSays)
{
    const QString copy = home.filePath("copy.tpl");
    const HostRun r = run({"--sample", "--language", "pt", "--local-copy", copy}, {"Guardar"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Registered the designer")) << r.out.toStdString();
    EXPECT_TRUE(ClassRecord::find("Lumbard10.clsDesignJobExternal"));

    const QString saved = QDir(home.filePath("data")).filePath("Verno/ticket-host/sample-ticket-pt.tpl");
    EXPECT_TRUE(r.out.contains("The template was saved to " + saved)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("and copied to " + copy)) << r.out.toStdString();
    EXPECT_TRUE(r.userLog.contains("click: Guardar")) << r.userLog.join('\n').toStdString();
    EXPECT_TRUE(r.userLog.contains("box: Desenhador: O documento foi guardado com sucesso!")) << r.userLog.join('\n').toStdString();
    EXPECT_EQ(r.userLog.last(), "close");

    const QByteArray written = read(saved);
    EXPECT_TRUE(written.startsWith("<?xml")) << written.left(80).toStdString();
    EXPECT_TRUE(written.contains("Artigo.Valor"));
    // The objects browser lists the controls by these names, as it names new ones in Portuguese.
    EXPECT_TRUE(written.contains("name=\"Etiq. D6\""));
    EXPECT_FALSE(written.contains("name=\" ")) << "a name that starts with a blank";
    EXPECT_EQ(read(copy), written);
    EXPECT_TRUE(designers().isEmpty()) << "the host waits until the designer has ended";
}

// Letter case tells two files apart: the designer copies to the other one, and the host says so.
TEST_F(TicketHostTest, ALocalCopyNamedInOtherLetterCaseIsACopyTheHostTells)
{
    const QString saved = QDir(home.filePath("data")).filePath("Verno/ticket-host/sample-ticket-en.tpl");
    const QString copy = QDir(home.filePath("data")).filePath("Verno/ticket-host/SAMPLE-ticket-en.tpl");
    const HostRun r = run({"--sample", "--language", "en", "--local-copy", copy}, {"Save"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("The template was saved to " + saved)) << r.out.toStdString();
    EXPECT_EQ(read(copy), read(saved));
    EXPECT_TRUE(r.out.contains("and copied to " + copy)) << r.out.toStdString();
}

TEST_F(TicketHostTest, ANewTemplateClosedUnsavedIsNotWritten)
{
    const QString path = home.filePath("new.tpl");
    const HostRun r = run({"--new", path, "--fields", write("fields.json", goodFields), "--language", "en"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Nothing was saved.")) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(r.userLog, QStringList{"close"});
}

TEST_F(TicketHostTest, EachFailingStepEndsWithItsOwnCode)
{
    const QString fields = write("fields.json", goodFields);
    const struct {
        const char* what;
        QStringList arguments;
        int exitCode;
        const char* told;
    } cases[] = {
        {"missing template", {home.filePath("none.tpl"), "--fields", fields}, 3, "no template at"},
        {"fields file not JSON", {"--new", home.filePath("a.tpl"), "--fields", write("bad.json", "{\"fields\": [")}, 4, "not JSON"},
        {"field of no known type", {"--new", home.filePath("a.tpl"), "--fields",
                                    write("type.json", R"({"fields": [{"id": "A", "type": "money", "size": 1, "value": 1}]})")},
         4, "field 1 (\"A\"): \"type\""},
        {"template the designer cannot read", {write("broken.tpl", "no template"), "--language", "en"}, 7, "ZPLEX"},
        {"field name the designer refuses", {"--new", home.filePath("a.tpl"), "--language", "en", "--fields",
                                             write("name.json", R"({"fields": [{"id": "1abc", "type": "text", "size": 3, "value": "x"}]})")},
         9, "-2147215499 (0x80040000 + 6005)"},
        // registered by now, so a designer starts ahead of the checks: the refusal is still the host's own
        {"missing template, designer ahead", {home.filePath("none.tpl"), "--fields", fields}, 3, "no template at"},
    };
    for (const auto& c : cases) {
        const HostRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << c.what << "\n" << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("a.tpl"))) << c.what;
    }
    EXPECT_TRUE(eventually([&] { return designers().isEmpty(); }));
}

TEST_F(TicketHostTest, TheDesignersRefusalIsShownToTheUserInTheLocalesLanguageBeforeTheHostHearsIt)
{
    const QStringList arguments{"--new", home.filePath("a.tpl"), "--fields",
                                write("name.json", R"({"fields": [{"id": "1abc", "type": "text", "size": 3, "value": "x"}]})")};
    const struct {
        const char* locale;
        const char* box;
    } cases[] = {{"pt_PT.UTF-8", "box: Desenhador: Erro"}, {"en_GB.UTF-8", "box: Designer: Error"}, {"de_DE.UTF-8", "box: Designer: Error"}};
    for (const auto& c : cases) {
        const HostRun r = run(arguments, {}, QString::fromLatin1(c.locale));
        EXPECT_EQ(r.exitCode, 9) << c.locale;
        ASSERT_EQ(r.userLog.size(), 1) << r.userLog.join('\n').toStdString();
        EXPECT_TRUE(r.userLog[0].startsWith(QString::fromUtf8(c.box))) << r.userLog[0].toStdString();
        EXPECT_TRUE(r.err.contains("source: ZPLEX")) << r.err.toStdString();
    }
    // The option overrides the locale.
    const HostRun r = run(arguments + QStringList{"--language", "en"}, {}, "pt_PT.UTF-8");
    ASSERT_FALSE(r.userLog.isEmpty());
    EXPECT_TRUE(r.userLog[0].startsWith("box: Designer: Error")) << r.userLog[0].toStdString();
}

TEST_F(TicketHostTest, HelpVersionAndABadCommandLineStartNothing)
{
    const HostRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--sample")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("Exit codes:"));
    EXPECT_TRUE(help.out.contains("9   the designer refused a data field"));
    const HostRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("ticket-host ")) << version.out.toStdString();
    for (const QStringList& bad : {QStringList{"--bogus"}, QStringList{}, QStringList{"--sample", "x.tpl"},
                                   QStringList{"a.tpl", "--language", "fr"}}) {
        const HostRun r = run(bad);
        EXPECT_EQ(r.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage:")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(ClassRecord::find("Lumbard10.clsDesignJobExternal")) << "nothing was registered";
    EXPECT_FALSE(QFileInfo::exists(home.filePath("data/Verno")));
}

// The host's steps against a designer that fails where the real one cannot be made to.
class FakeDesignerTest : public TicketHostTest {
protected:
    void SetUp() override
    {
        TicketHostTest::SetUp();
        const ClassRecord fake{QStringLiteral("Lumbard10.clsDesignJobExternal"), QStringLiteral("{BBC34B3F-31F2-4907-8094-6F398949372E}"),
                               QStringLiteral(FAKE_DESIGNER_PROGRAM), Instancing::SingleUse};
        ASSERT_TRUE(fake.write());
    }
};

TEST_F(FakeDesignerTest, ARefusedMandatoryFieldAndADesignerThatDiesEachHaveTheirCode)
{
    const QString fields = write("fields.json", goodFields);
    const struct {
        const char* mode;
        int exitCode;
        const char* told;
    } cases[] = {
        {"refuse-mandatory", 8, "the designer refused the mandatory data field \"Sale.Number\""},
        {"crash", 11, "the designer ended abnormally (signal 9"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        const HostRun r = run({"--new", home.filePath("a.tpl"), "--fields", fields, "--language", "en"}, {}, "C",
                              QString::fromLatin1(c.mode));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.mode << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << c.mode << "\n" << r.err.toStdString();
    }
    const HostRun help = run({"--help"});
    EXPECT_TRUE(help.out.contains("11  the designer ended abnormally")) << help.out.toStdString();
}

} // namespace
