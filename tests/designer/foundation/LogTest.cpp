#include "ScopedEnv.h"
#include "clsLog.h"
#include "frmLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
const QColor brown(128, 64, 0), teal(0, 128, 128);

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = new QTextEdit(&window);
        log.init(box);
        log.setClock([] { return QTime(9, 5, 7); });
    }

    QStringList lines() const
    {
        QStringList all = box->toPlainText().split(QLatin1Char('\n'));
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        return all;
    }

    QColor colourOfLine(int n) const
    {
        const QTextBlock block = box->document()->findBlockByNumber(n);
        return block.begin().fragment().charFormat().foreground().color();
    }

    QWidget window; // hidden parent: nothing appears on screen
    QTextEdit* box = nullptr;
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
    EXPECT_TRUE(box->toPlainText().isEmpty());
    log.addEntry(QStringLiteral("z"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("z::>09:05:07")});
    EXPECT_EQ(colourOfLine(0), brown);
}

TEST_F(LogTest, EntriesContinueAfterTextTheBoxAlreadyHeld)
{
    QTextEdit other(&window);
    other.setPlainText(QStringLiteral("kept"));
    log.setLog(&other);
    log.addEntry(QStringLiteral("more"));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("keptmore::>09:05:07\n"));
}

TEST_F(LogTest, SaveWritesTheTimeNamedFileInTheLogFolder)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    log.addEntry(QStringLiteral("saved"));
    ASSERT_TRUE(log.saveLog());
    QFile file(state.path() + QStringLiteral("/Verno/Log09_05_07.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("saved::>09:05:07\n"));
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

TEST_F(LogTest, AFullBoxIsSavedClearedAndTheEntryWrittenAgain)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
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

TEST_F(LogTest, WithoutABoxNothingIsWritten)
{
    clsLog unbound;
    unbound.init(nullptr);
    EXPECT_FALSE(unbound.addEntry(QStringLiteral("x")));
    EXPECT_FALSE(unbound.saveLog());
    unbound.startEntryBlock(QStringLiteral("x"));
    unbound.endEntryBlock(QStringLiteral("x"));
}

TEST(frmLog, OneHiddenWindowUntilUnloaded)
{
    frmLog& first = frmLog::instance();
    EXPECT_EQ(first.windowTitle(), QStringLiteral("frmTree"));
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.rtbLog()->font().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(first.addEntry(QStringLiteral("x")));
    EXPECT_EQ(&frmLog::instance(), &first);
    frmLog::unload();
    EXPECT_FALSE(frmLog::isLoaded());
    EXPECT_TRUE(frmLog::instance().rtbLog()->toPlainText().isEmpty());
    frmLog::unload();
}
