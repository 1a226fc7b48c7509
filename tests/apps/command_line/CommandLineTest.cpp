#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList programs = QString::fromUtf8(PROGRAMS).split(QLatin1Char(':'));

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program in an empty home of its own and reports what it left there.
class CommandLineTest : public ::testing::TestWithParam<QString> {
protected:
    Finished run(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name).toLower()));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // No display: a program that made its windows' application object here would abort.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(GetParam(), arguments);
        EXPECT_TRUE(p.waitForFinished(30000)) << GetParam().toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QStringList leftInHome() const
    {
        QStringList files;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    QString name() const { return QFileInfo(GetParam()).fileName(); }

    QTemporaryDir home;
};

TEST_P(CommandLineTest, HelpPrintsTheUsageAndEndsWithoutSideEffects)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Finished r = run({option});
        EXPECT_EQ(r.exitCode, 0) << name().toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: ") + GetParam())) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("--version")) << r.out.toStdString();
    }
    EXPECT_EQ(leftInHome(), QStringList()) << name().toStdString();
}

TEST_P(CommandLineTest, VersionPrintsTheNameAndTheSuitesVersion)
{
    const Finished r = run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.compare(name() + QStringLiteral(" " SUITE_VERSION "\n"), Qt::CaseInsensitive), 0) << r.out.toStdString();
    EXPECT_EQ(leftInHome(), QStringList());
}

TEST_P(CommandLineTest, AnUnknownOptionPrintsTheUsageToStderrAndEndsWith2)
{
    if (name() == QLatin1String("dunmere"))
        GTEST_SKIP() << "hands its options to the point-of-sale framework (test below)";
    const Finished r = run({QStringLiteral("--no-such-option")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Unknown option 'no-such-option'")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Usage: ")) << r.err.toStdString();
    EXPECT_EQ(leftInHome(), QStringList());
}

// The recovery tool reads nothing from its command line: the framework gets every argument but
// the tool's own --help and --version as it stands, those too after "--".
TEST(RecoveryToolCommandLine, EveryOtherArgumentReachesTheFrameworkAsItStands)
{
    QString dunmere;
    for (const QString& p : programs)
        if (QFileInfo(p).fileName() == QLatin1String("dunmere"))
            dunmere = p;
    ASSERT_FALSE(dunmere.isEmpty());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name).toLower()));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home.filePath("xdg_config_home/Verno"));
    QFile settings(home.filePath("xdg_config_home/Verno/Dunmere.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Encrypter]\nKey=QWERTYUIO\n");
    settings.close();

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(dunmere, {"--store", "-x", "/y", "/srv/Lojas de Lisboa/pos.db", "--", "--help"});
    ASSERT_TRUE(p.waitForStarted(30000));
    // The tool then waits on a message box: the framework's log shows what it was given.
    QFile log(home.filePath("xdg_state_home/Verno/PosFramework.log"));
    QString text;
    for (int i = 0; i < 300 && !text.contains("command line"); ++i) {
        p.waitForFinished(100);
        if (log.open(QIODevice::ReadOnly)) {
            text = QString::fromUtf8(log.readAll());
            log.close();
        }
    }
    p.kill();
    p.waitForFinished(30000);
    // An argument holding a blank keeps its bounds.
    EXPECT_TRUE(
        text.contains(R"(start DunmereTool, command line "--store -x /y "/srv/Lojas de Lisboa/pos.db" --help")"))
        << text.toStdString();
    EXPECT_FALSE(QString::fromLocal8Bit(p.readAllStandardError()).contains("Unknown option"));
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest, ::testing::ValuesIn(programs),
                         [](const auto& info) {
                             // Test names take letters, digits and underscores only: "ticket-host" is ticket_host.
                             return QFileInfo(info.param).fileName().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// The two automation servers, started by hand, say what they are.
class ServerStartedByHandTest : public CommandLineTest {};

TEST_P(ServerStartedByHandTest, SaysItIsAnAutomationServerAndHowToRegisterIt)
{
    const Finished r = run({});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("is an automation server")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(name() + " --register")) << r.out.toStdString();
    EXPECT_EQ(leftInHome(), QStringList());
}

TEST_P(ServerStartedByHandTest, RegisterSaysWhichClassItRegisteredWhereAndWhatItStarts)
{
    const Finished r = run({QStringLiteral("--register")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << r.err.toStdString();
    const QRegularExpression said(QStringLiteral(R"(^Registered (\S+) for this user in (\S+) \(it starts (\S+)\)\.$)"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = said.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const QString record = m.captured(2);
        EXPECT_TRUE(record.startsWith(home.filePath("xdg_data_home/"))) << record.toStdString();
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << record.toStdString();
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(m.captured(1))) << record.toStdString();
        EXPECT_EQ(m.captured(3), QFileInfo(GetParam()).canonicalFilePath());
    }
}

TEST_P(ServerStartedByHandTest, AStrayArgumentIsAUsageError)
{
    const Finished r = run({QStringLiteral("stray")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("Unexpected argument 'stray'.\nUsage: ")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

QStringList servers()
{
    QStringList found;
    for (const QString& p : programs) {
        const QString n = QFileInfo(p).fileName();
        if (n == "lumbard10" || n == "tessaly10")
            found << p;
    }
    return found;
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerStartedByHandTest, ::testing::ValuesIn(servers()),
                         [](const auto& info) {
                             // Test names take letters, digits and underscores only: "ticket-host" is ticket_host.
                             return QFileInfo(info.param).fileName().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

} // namespace
