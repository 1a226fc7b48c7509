#include "ErrorHandling.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcTest, "verno.test")

QStringList g_messages;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg)
        g_messages << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

class ClearedErrorTest : public ::testing::Test {
protected:
    void SetUp() override { g_messages.clear(); m_previous = qInstallMessageHandler(capture); }
    void TearDown() override { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ClearedErrorTest, AnErrorClearedOnPurposeLeavesOneDebugLineInItsCategory)
{
    ErrorHandling::ignoring(lcTest(), "clsThing.doIt", [] { throw RaisedError(interfaceError(5002), "Designer.clsThing", "broken"); });
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("verno.test: clsThing.doIt: cleared error %1 (Designer.clsThing) broken")
                                          .arg(interfaceError(5002))});
}

TEST_F(ClearedErrorTest, OtherExceptionsAndTheNeutralValueRoadAreNotedToo)
{
    const int value = ErrorHandling::orNeutral(-1, []() -> int { throw std::runtime_error("x"); },
                                               ErrorHandling::clearedSink(lcTest(), "count"));
    EXPECT_EQ(value, -1);
    try {
        throw 7;
    } catch (...) {
        ErrorHandling::cleared(lcTest(), "inline");
    }
    ASSERT_EQ(g_messages.size(), 2);
    EXPECT_TRUE(g_messages[0].startsWith("verno.test: count: cleared error 5 ")) << g_messages[0].toStdString();
    EXPECT_TRUE(g_messages[1].startsWith("verno.test: inline: cleared error 5 "));
}

TEST_F(ClearedErrorTest, ABodyThatSucceedsLeavesNoLine)
{
    ErrorHandling::ignoring(lcTest(), "fine", [] {});
    EXPECT_TRUE(g_messages.isEmpty());
}

} // namespace
