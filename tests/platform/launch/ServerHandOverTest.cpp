#include "ScriptServer.h"
#include "ServerHandOver.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char progId[] = "Test.clsHandedOver";

void writeRecord(const QByteArray& json)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Verno/automation";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/test.clshandedover.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
}

QByteArray record(const QString& executable, int instancing, const char* recordedId = "test.CLSHANDEDOVER")
{
    return QByteArray("{\"executable\": \"") + QFile::encodeName(executable) + "\", \"instancing\": "
           + QByteArray::number(instancing) + ", \"progId\": \"" + recordedId + "\"}";
}

class ServerHandOverTest : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv(ServerHandOver::variable); }
    QTemporaryDir folder;
};

TEST_F(ServerHandOverTest, TheRecordedServerReachesTheProcessOverItsPipes)
{
    const QString program = scriptServer(folder, "first", "exec cat");
    writeRecord(record(program, 1));
    ASSERT_TRUE(ServerHandOver::start(progId));
    // Kept open for the exec that follows.
    const char* value = std::getenv(ServerHandOver::variable);
    ASSERT_NE(value, nullptr);

    std::optional<ServerHandOver> handed = ServerHandOver::take();
    ASSERT_TRUE(handed);
    EXPECT_EQ(std::getenv(ServerHandOver::variable), nullptr) << "taken once";
    EXPECT_FALSE(ServerHandOver::take());
    EXPECT_EQ(handed->executable, QFile::encodeName(program).toStdString());
    EXPECT_EQ(::fcntl(handed->readFd, F_GETFD), FD_CLOEXEC);
    EXPECT_EQ(::fcntl(handed->writeFd, F_GETFD), FD_CLOEXEC);
    EXPECT_EQ(lineFrom(handed->readFd), "first");
    ASSERT_EQ(::write(handed->writeFd, "echo\n", 5), 5);
    EXPECT_EQ(lineFrom(handed->readFd), "echo");
    ::close(handed->writeFd);
    ::close(handed->readFd);
}

TEST_F(ServerHandOverTest, NothingStartsWithoutASingleUseRecordOfARunnableProgram)
{
    const QString program = scriptServer(folder, "none", "exec cat");
    const struct {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"multi-use", record(program, 2)},
        {"not creatable", record(program, 0)},
        {"another class", record(program, 1, "Test.clsOther")},
        {"no program", record(folder.filePath("missing"), 1)},
        {"not executable", record(folder.path() + "/none.json", 1)},
        {"not a record", "{\"executable\": [\"/bin/sh\"], \"instancing\": 1}"},
    };
    QFile(folder.path() + "/none.json").open(QIODevice::WriteOnly);
    for (const auto& c : cases) {
        writeRecord(c.json);
        EXPECT_FALSE(ServerHandOver::start(progId)) << c.what;
        EXPECT_EQ(std::getenv(ServerHandOver::variable), nullptr) << c.what;
    }
}

TEST_F(ServerHandOverTest, WhatWasMeantForAnotherProcessOrNamesNoPipesIsNotTaken)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int file = ::open("/dev/null", O_RDONLY);
    const std::string self = std::to_string(::getpid());
    const std::string pipes = std::to_string(ends[0]) + ':' + std::to_string(ends[1]);
    for (const std::string& value : {std::to_string(::getppid()) + ':' + pipes + ":/bin/x", self + ':' + pipes,
                                     self + ':' + std::to_string(file) + ':' + std::to_string(ends[1]) + ":/bin/x",
                                     self + ":1:2:/bin/x", self + ':' + std::to_string(ends[0]) + ':' + std::to_string(ends[0]) + ":/bin/x",
                                     std::string("x:y:z:/bin/x")}) {
        ::setenv(ServerHandOver::variable, value.c_str(), 1);
        EXPECT_FALSE(ServerHandOver::take()) << value;
        EXPECT_EQ(std::getenv(ServerHandOver::variable), nullptr) << value;
    }
    // Not taken, so not touched: still open.
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), 0);
    ::setenv(ServerHandOver::variable, (self + ':' + pipes + ":/bin/a:b").c_str(), 1);
    const std::optional<ServerHandOver> handed = ServerHandOver::take();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->executable, "/bin/a:b");
    EXPECT_EQ(handed->readFd, ends[0]);
    ::close(ends[0]);
    ::close(ends[1]);
    ::close(file);
}

} // namespace
