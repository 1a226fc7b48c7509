#include "LogCategories.h"
#include "LogFolder.h"
#include "ProgramLog.h"
#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramLogTest, MessagesGoToTheProgramsFileInTheStateFolderAndDebugLinesOnlyWhenAskedFor)
{
    QTemporaryDir home;
    const ScopedEnv state("XDG_STATE_HOME", home.path().toUtf8());
    EXPECT_EQ(LogFolder::path(), home.path() + "/Verno");

    ProgramLog::install(QStringLiteral("Tester"));
    qCWarning(lcAutomation, "cannot listen on %s", "x.socket");
    qCDebug(lcDesigner) << "not asked for";
    QLoggingCategory::setFilterRules(QStringLiteral("verno.designer.debug=true"));
    qCDebug(lcDesigner) << "two\nlines";
    QLoggingCategory::setFilterRules(QString());
    qCDebug(lcDesigner) << "not asked for any more";
    ProgramLog::uninstall();
    qCWarning(lcAutomation, "after uninstall"); // back to the default handler

    QFile file(home.filePath("Verno/Tester.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // two records, the second of two lines, and the final newline
    EXPECT_TRUE(lines[0].endsWith(" warning verno.automation: cannot listen on x.socket")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" debug verno.designer: two")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "    lines");
}

TEST(ProgramLogTest, ALineCarriesTimeProcessLevelAndCategory)
{
    const QMessageLogContext context(nullptr, 0, nullptr, "verno.sms_service");
    const QByteArray line = ProgramLog::formatLine(QtCriticalMsg, context, QStringLiteral("tick failed"));
    const QList<QByteArray> parts = line.split(' ');
    ASSERT_EQ(parts.size(), 6);
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(parts[0]), Qt::ISODateWithMs).isValid());
    EXPECT_EQ(parts[1].toLongLong(), QCoreApplication::applicationPid());
    EXPECT_EQ(parts[2], "critical");
    EXPECT_EQ(parts[3], "verno.sms_service:");
    EXPECT_EQ(parts[5], "failed\n");
}

} // namespace
