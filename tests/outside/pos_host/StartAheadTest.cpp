#include "ClassRecord.h"
#include "ScriptServer.h"
#include "ServerHandOver.h"
#include "TicketHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString designerId = QStringLiteral("Lumbard10.clsDesignJobExternal");

// A designer that says which it is.
QString designer(const QTemporaryDir& folder, const char* name)
{
    return scriptServer(folder, name, "exec cat >/dev/null");
}

void registerDesigner(const QString& executable)
{
    ASSERT_TRUE((ClassRecord{designerId, QStringLiteral("{BBC34B3F-31F2-4907-8094-6F398949372E}"), executable,
                             Instancing::SingleUse})
                    .write());
}

// The first line of the designer that was started ahead.
std::string firstLineOf(std::optional<StartedServer> started)
{
    if (!started)
        return "(none)";
    const auto [readFd, writeFd] = started->take();
    const std::string line = lineFrom(readFd);
    ::close(readFd);
    ::close(writeFd);
    return line;
}

TEST(TicketHostStartAhead, TakesTheStartersDesignerOnlyWhileTheRecordNamesIt)
{
    QTemporaryDir folder;
    const QString first = designer(folder, "first");
    registerDesigner(first);
    ASSERT_TRUE(ServerHandOver::start(designerId.toLatin1().constData()));
    EXPECT_EQ(firstLineOf(TicketHost::startDesignerAhead()), "first");

    // Registered anew between the starter and the host: the host starts the one named now.
    ASSERT_TRUE(ServerHandOver::start(designerId.toLatin1().constData()));
    registerDesigner(designer(folder, "second"));
    EXPECT_EQ(firstLineOf(TicketHost::startDesignerAhead()), "second");
    // Without a starter, as when the host proper is run by itself.
    EXPECT_EQ(firstLineOf(TicketHost::startDesignerAhead()), "second");
}

} // namespace
