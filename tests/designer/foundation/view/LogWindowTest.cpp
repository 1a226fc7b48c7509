#include "LogWindow.h"
#include "ScopedEnv.h"
#include "frmLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
QColor colourOfLine(const QTextEdit& box, int n)
{
    return box.document()->findBlockByNumber(n).begin().fragment().charFormat().foreground().color();
}

void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override { frmLog::unload(); }
    void TearDown() override { frmLog::unload(); }
};
}

TEST_F(LogWindowTest, AHiddenWindowRendersNothingUntilShown)
{
    LogWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("frmTree"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.rtbLog()->font().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(window.rtbLog()->isReadOnly());

    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("A"));
    log.addEntry(QStringLiteral("x"));
    EXPECT_TRUE(window.rtbLog()->toPlainText().isEmpty()) << "nothing is rendered while hidden";

    window.show();
    EXPECT_EQ(window.rtbLog()->toPlainText(), log.rtbLog()->toPlainText());
    log.endEntryBlock(QStringLiteral("A"));
    log.addEntry(QStringLiteral("after"));
    EXPECT_EQ(window.rtbLog()->toPlainText(), log.rtbLog()->toPlainText()) << "a shown window follows";
    EXPECT_EQ(colourOfLine(*window.rtbLog(), 0), QColor(128, 64, 0));
    EXPECT_EQ(colourOfLine(*window.rtbLog(), 3), QColor(0, 128, 128));

    window.hide();
    log.clearLog();
    log.addEntry(QStringLiteral("new"));
    window.show();
    EXPECT_EQ(window.rtbLog()->toPlainText(), log.rtbLog()->toPlainText()) << "a clear while hidden starts over";
}

TEST_F(LogWindowTest, DoubleClickClearsAndRightReleaseSaves)
{
    QTemporaryDir state;
    ScopedEnv env("XDG_STATE_HOME", state.path().toUtf8());
    ASSERT_TRUE(QDir(state.path()).mkdir(QStringLiteral("Verno")));
    LogWindow window;
    window.show();
    frmLog::instance().log().setClock([] { return QTime(9, 5, 7); });
    frmLog::instance().addEntry(QStringLiteral("saved"));
    QWidget* area = window.rtbLog()->viewport();
    mouse(area, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(QFile::exists(state.path() + QStringLiteral("/Verno/Log09_05_07.log")));
    mouse(area, QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(frmLog::instance().rtbLog()->toPlainText().isEmpty());
    EXPECT_TRUE(window.rtbLog()->toPlainText().isEmpty());
}

TEST_F(LogWindowTest, AWindowOutlivingItsLogLetsGo)
{
    LogWindow window;
    window.show();
    frmLog::unload();
    frmLog::instance().addEntry(QStringLiteral("x"));
    EXPECT_EQ(window.rtbLog()->store(), nullptr);
}
