#include "SecretProtector.h"

#include "RaisedError.h"
#include "WaitingPipe.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList logged;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logged.append(text);
}

class SecretProtectorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString keyFile = dir.filePath(QStringLiteral("keys/user.key"));
    SecretProtector protector{keyFile};

    void SetUp() override
    {
        logged.clear();
        previous = qInstallMessageHandler(recordMessage);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous = nullptr;
};

TEST_F(SecretProtectorTest, ProtectedValueOpensAndHidesTheSecret)
{
    const QString stored = protector.protect(QStringLiteral("4711"));
    EXPECT_TRUE(SecretProtector::isProtected(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("4711")));
    EXPECT_NE(stored, protector.protect(QStringLiteral("4711"))); // a fresh nonce each time
    EXPECT_EQ(protector.unprotect(stored), "4711");
    EXPECT_EQ(SecretProtector(keyFile).unprotect(stored), "4711"); // the key file is kept
}

TEST_F(SecretProtectorTest, EverySecretOpensToTheSameCodeUnits)
{
    const QString secrets[] = {
        QString::fromUtf8("Olá €ç \U0001F600"),
        QString(QChar(0)) + QStringLiteral("12"),
        QString(QChar(0xFEFF)) + QStringLiteral("12"), // a leading zero-width no-break space
        QString(QChar(0xD800)) + QStringLiteral("12") + QChar(0xDFFF), // unpaired surrogates
        QString(1 << 16, QChar(0x00E7)),
    };
    for (const QString& secret : secrets)
        EXPECT_EQ(protector.unprotect(protector.protect(secret)), secret) << secret.size();
}

TEST_F(SecretProtectorTest, KeyFileIsMadeOnFirstUseForTheOwnerOnly)
{
    EXPECT_FALSE(QFile::exists(keyFile));
    protector.protect(QStringLiteral("1234"));
    const QFileInfo info(keyFile);
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions());
    EXPECT_EQ(info.size(), 32);
}

TEST_F(SecretProtectorTest, PlainAndEmptyValuesPassUnchanged)
{
    EXPECT_EQ(protector.protect(QString()), "");
    EXPECT_EQ(protector.unprotect(QString()), "");
    EXPECT_EQ(protector.unprotect(QStringLiteral("0000")), "0000");
    EXPECT_FALSE(QFile::exists(keyFile)); // nothing needed a key
}

TEST_F(SecretProtectorTest, ValueThatWillNotOpenReadsAsEmptyAndIsLoggedWithoutContent)
{
    const QString stored = protector.protect(QStringLiteral("9876"));
    QString damaged = stored;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QTemporaryDir other;
    const QString unreadable[] = {damaged, stored.left(10), stored + QStringLiteral("!!")};
    for (const QString& text : unreadable)
        EXPECT_EQ(protector.unprotect(text), "") << text.toStdString();
    EXPECT_EQ(SecretProtector(other.filePath(QStringLiteral("user.key"))).unprotect(stored), "");
    ASSERT_EQ(logged.size(), 4);
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(stored.mid(5, 12)));
        EXPECT_FALSE(line.contains(QStringLiteral("9876")));
    }
}

TEST_F(SecretProtectorTest, BrokenKeyFileIsAnErrorWhenProtecting)
{
    protector.protect(QStringLiteral("1"));
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    try {
        protector.protect(QStringLiteral("1234"));
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, 70);
    }
}

// A pipe in place of the key file would hold the program that reads a protected setting
// until someone wrote to it: it is a key file that cannot be read, an error when protecting
// and an empty value when opening.
TEST_F(SecretProtectorTest, APipeInPlaceOfTheKeyFileIsNotWaitedFor)
{
    const QString stored = protector.protect(QStringLiteral("4711"));
    ASSERT_TRUE(QFile::remove(keyFile));
    const WaitingPipe pipe(keyFile);
    ASSERT_TRUE(pipe.made());
    QString opened = QStringLiteral("not read");
    int error = 0;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
        opened = protector.unprotect(stored);
        try {
            protector.protect(QStringLiteral("1234"));
        } catch (const RaisedError& e) {
            error = e.number;
        }
    }));
    EXPECT_EQ(opened, QString());
    EXPECT_EQ(error, 70);
    EXPECT_TRUE(pipe.isPipe());
}

} // namespace
