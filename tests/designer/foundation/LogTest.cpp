#include "ScopedEnv.h"
#include "SmallFileSystem.h"
#include "clsLog.h"
#include "frmLog.h"

#include "LocalClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <time.h>

#include <gtest/gtest.h>

namespace {
// 0x00BBGGRR: RGB(128, 64, 0) and RGB(0, 128, 128).
constexpr qint32 brown = 0x004080, teal = 0x808000;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.init(&store);
        log.setClock([] { return QTime(9, 5, 7); });
    }

    static QStringList linesOf(const LogStore& s)
    {
        QStringList all = s.toPlainText().split(QLatin1Char('\n'));
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        return all;
    }
    QStringList lines() const { return linesOf(store); }

    qint32 colourOfLine(int n) const { return store.entry(n).colour; }

    LogStore store;
    clsLog log;
};
}

TEST_F(LogTest, BlockLinesIndentationAndRotatingColours)
{
    log.startEntryBlock(QStringLiteral("A"));
    EXPECT_TRUE(log.addEntry(QStringLiteral("x")));
    log.endEntryBlock(QStringLiteral("A"));
    log.addEntry(QStringLiteral("after"));

    EXPECT_EQ(lines(), (QStringList{QStringLiteral("A:::>09:05:07"), QStringLiteral("   x::>09:05:07"),
                                    QStringLiteral("A:::END::>09:05:07"), QStringLiteral("after::>09:05:07")}));
    EXPECT_EQ(colourOfLine(0), brown);
    EXPECT_EQ(colourOfLine(1), brown);
    EXPECT_EQ(colourOfLine(2), brown);
    EXPECT_EQ(colourOfLine(3), teal);
}

TEST_F(LogTest, EndWithoutTextOrWithoutOpenBlock)
{
    log.startEntryBlock(QStringLiteral("B")); // brown
    log.endEntryBlock(QString()); // teal, nothing written
    log.endEntryBlock(QStringLiteral("B")); // no block open: nothing at all
    log.addEntry(QStringLiteral("y"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("B:::>09:05:07"), QStringLiteral("y::>09:05:07")}));
    EXPECT_EQ(colourOfLine(1), teal);
}

TEST_F(LogTest, ClearKeepsTheColourAndEmptiesTheIndentation)
{
    log.startEntryBlock(QStringLiteral("C"));
    log.clearLog();
    EXPECT_TRUE(store.toPlainText().isEmpty());
    log.addEntry(QStringLiteral("z"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("z::>09:05:07")});
    EXPECT_EQ(colourOfLine(0), brown);
}

TEST_F(LogTest, EntriesContinueAfterTextTheStoreAlreadyHeld)
{
    LogStore other;
    clsLog first;
    first.init(&other);
    first.setClock([] { return QTime(9, 5, 7); });
    first.addEntry(QStringLiteral("kept"));
    log.setLog(&other);
    log.addEntry(QStringLiteral("more"));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("kept::>09:05:07\nmore::>09:05:07\n"));
    EXPECT_EQ(other.length(), other.toPlainText().size());
}

TEST_F(LogTest, SaveWritesTheTimeNamedFileInTheLogFolder)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    ASSERT_TRUE(QDir(state.path()).mkdir(QStringLiteral("Verno")));
    log.addEntry(QStringLiteral("saved"));
    ASSERT_TRUE(log.saveLog());
    QFile file(state.path() + QStringLiteral("/Verno/Log09_05_07.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("saved::>09:05:07\n"));
}

TEST_F(LogTest, SavesKeepOnlyTheNewestSavedLogs)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    const QString folder = state.path() + QStringLiteral("/Verno/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Older saves, one an hour, and a file of the user's own that only looks alike.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int hour = 0; hour < 12; ++hour) {
        QFile old(folder + QStringLiteral("Log%1_00_00.log").arg(hour, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.setFileTime(start.addSecs(3600 * hour), QFileDevice::FileModificationTime);
    }
    QFile notes(folder + QStringLiteral("Log notes.log"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    log.addEntry(QStringLiteral("saved"));
    ASSERT_TRUE(log.saveLog());
    QStringList kept = QDir(folder).entryList({QStringLiteral("Log??_??_??.log")}, QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), clsLog::keptSavedLogs);
    EXPECT_TRUE(kept.contains(QStringLiteral("Log09_05_07.log"))) << "the new save stays";
    EXPECT_TRUE(kept.contains(QStringLiteral("Log11_00_00.log")));
    EXPECT_FALSE(kept.contains(QStringLiteral("Log00_00_00.log"))) << "the oldest go";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Log notes.log")));
}

TEST_F(LogTest, SaveIntoAnUnusableFolderAnswersFalseAndKeepsTheText)
{
    QTemporaryDir state;
    QFile blocker(state.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv env("XDG_STATE_HOME", blocker.fileName().toUtf8()); // a file, not a folder
    log.addEntry(QStringLiteral("kept"));
    EXPECT_FALSE(log.saveLog());
    EXPECT_EQ(lines(), QStringList{QStringLiteral("kept::>09:05:07")});
}

TEST_F(LogTest, SaveOntoAFullDiskAnswersFalseAndLeavesNoFile)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    const SmallFileSystem small(state.path() + QStringLiteral("/Verno"));
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    ASSERT_TRUE(small.fill(QStringLiteral("filler")));
    log.addEntry(QStringLiteral("kept"));
    EXPECT_FALSE(log.saveLog());
    EXPECT_EQ(small.files(), QStringList{QStringLiteral("filler")});
    EXPECT_EQ(lines(), QStringList{QStringLiteral("kept::>09:05:07")});
}

TEST_F(LogTest, SaveIntoAMissingLogFolderAnswersFalseAndMakesNoFolder)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    log.addEntry(QStringLiteral("kept"));
    EXPECT_FALSE(log.saveLog());
    EXPECT_FALSE(QDir(state.path() + QStringLiteral("/Verno")).exists());
    EXPECT_EQ(lines(), QStringList{QStringLiteral("kept::>09:05:07")});
}

TEST_F(LogTest, AFullStoreIsSavedClearedAndTheEntryWrittenAgain)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    ASSERT_TRUE(QDir(state.path()).mkdir(QStringLiteral("Verno")));
    log.setCapacity(40);
    log.startEntryBlock(QStringLiteral("blk")); // 14 characters
    log.addEntry(QStringLiteral("one")); // 19: 33 in all
    EXPECT_TRUE(log.addEntry(QStringLiteral("two"))); // does not fit: save, clear, again
    EXPECT_EQ(lines(), QStringList{QStringLiteral("   two::>09:05:07")});
    QFile saved(state.path() + QStringLiteral("/Verno/Log09_05_07.log"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("blk:::>09:05:07\n   one::>09:05:07\n"));
    log.addEntry(QStringLiteral("three")); // the indentation went with the clear
    EXPECT_EQ(lines().last(), QStringLiteral("three::>09:05:07"));

    log.setCapacity(5);
    EXPECT_FALSE(log.addEntry(QStringLiteral("never fits")));
}

TEST_F(LogTest, EntriesKeepTheirTextsWhateverTheyCameAs)
{
    // Texts of every length and kind, past the size of the store's blocks of characters:
    // each line must read back as written, however many were written after it.
    const QString wide = QStringLiteral("\u00e9\u4e2d\U0001D11E");
    const QString huge(70000, QLatin1Char('h'));
    const char latin[] = "caf\xe9 row";
    std::vector<QString> expected;
    for (int round = 0; round < 600; ++round) {
        log.addEntry(wide + QString::number(round));
        expected.push_back(wide + QString::number(round));
        log.addEntry(QLatin1StringView(latin));
        expected.push_back(QString::fromLatin1(latin));
        log.addEntry(QString());
        expected.push_back(QString());
        if (round % 200 == 0) {
            log.addEntry(huge);
            expected.push_back(huge);
        }
    }
    const QStringList all = lines();
    ASSERT_EQ(all.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(all[qsizetype(i)], expected[i] + QStringLiteral("::>09:05:07")) << i;
    EXPECT_EQ(store.length(), store.toPlainText().size());
}

TEST_F(LogTest, ALatinTextThatDoesNotFitIsWrittenAfterTheSave)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8()); // no log folder: the save fails, the clear holds
    log.setCapacity(40);
    log.addEntry(QStringLiteral("first entry")); // 23 characters
    EXPECT_TRUE(log.addEntry(QLatin1StringView("second entry"))); // 24: the store is saved and cleared
    EXPECT_EQ(lines(), QStringList{QStringLiteral("second entry::>09:05:07")});
    log.setCapacity(5);
    EXPECT_FALSE(log.addEntry(QLatin1StringView("never fits")));
    EXPECT_EQ(lines(), QStringList{}) << "cleared for it, then still too long";
}

TEST_F(LogTest, WithoutAStoreNothingIsWritten)
{
    clsLog unbound;
    unbound.init(nullptr);
    EXPECT_FALSE(unbound.addEntry(QStringLiteral("x")));
    EXPECT_FALSE(unbound.saveLog());
    unbound.startEntryBlock(QStringLiteral("x"));
    unbound.endEntryBlock(QStringLiteral("x"));
}

TEST(frmLog, OneLogUntilUnloaded)
{
    frmLog& first = frmLog::instance();
    EXPECT_TRUE(first.addEntry(QStringLiteral("x")));
    EXPECT_EQ(&frmLog::instance(), &first);
    EXPECT_TRUE(first.rtbLog()->toPlainText().startsWith(QStringLiteral("x::>")));
    frmLog::unload();
    EXPECT_FALSE(frmLog::isLoaded());
    EXPECT_TRUE(frmLog::instance().rtbLog()->toPlainText().isEmpty());
    frmLog::unload();
}

TEST(LocalClock, ReadsTheLocalTimeOfDay)
{
    const QTime before = QTime::currentTime();
    const QTime read = LocalClock::timeOfDay();
    const QTime after = QTime::currentTime();
    // Across midnight the three readings do not order; elsewhere the read lies between.
    if (before <= after) {
        EXPECT_GE(read.msecsSinceStartOfDay(), before.msecsSinceStartOfDay());
        EXPECT_LE(read.msecsSinceStartOfDay(), after.msecsSinceStartOfDay());
    }
}

TEST(LocalClock, RecentReadsLagTheClockByATickAtMost)
{
    timespec resolution;
    clock_getres(CLOCK_REALTIME_COARSE, &resolution);
    // A tick, and one more for a tick the clock took late.
    const int tickMs = 2 * int(resolution.tv_sec * 1000 + resolution.tv_nsec / 1000000 + 1);
    // Many reads, so that some fall in the tick of an earlier one and answer its reading.
    for (int i = 0; i < 2000; ++i) {
        const QTime before = LocalClock::timeOfDay();
        const QTime read = LocalClock::recentTimeOfDay();
        const QTime after = LocalClock::timeOfDay();
        if (before > after)
            continue; // across midnight
        ASSERT_LE(read.msecsSinceStartOfDay(), after.msecsSinceStartOfDay());
        ASSERT_GE(read.msecsSinceStartOfDay(), before.msecsSinceStartOfDay() - tickMs);
    }
}
