#include "ProfileFile.h"
#include "SmallFileSystem.h"
#include "WaitingPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.ini"));

    void store(const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray stored() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct ReadCase {
    const char* file;
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

TEST_F(ProfileFileTest, ReadsAsTheProfileFunctionsDo)
{
    const ReadCase cases[] = {
        {"[Dev]\nMode=2\n", "Dev", "Mode", "1", "2"},
        {"[dev]\nMODE=2\n", "DEV", "mode", "1", "2"},               // names without letter case
        {"[ Dev ]\n  Mode  =   2 x  \n", "Dev", "Mode", "", "2 x"}, // blanks around names and value
        {"[Dev]\nMode=\n", "Dev", "Mode", "1", ""},                  // empty value is not a missing key
        {"[Dev]\nOther=3\n", "Dev", "Mode", "1  ", "1"},             // default, trailing blanks gone
        {"[Other]\nMode=3\n", "Dev", "Mode", "1", "1"},
        {"[Dev]\nP=\"COM1, 9600\"\n", "Dev", "P", "", "COM1, 9600"},  // one pair of quotes stripped
        {"[Dev]\nP='x'\n", "Dev", "P", "", "x"},
        {"[Dev]\nP=\"\"x\"\"\n", "Dev", "P", "", "\"x\""},
        {"[Dev]\nP=\"x'\n", "Dev", "P", "", "\"x'"},                 // quotes that do not match stay
        {"[Dev]\nP=\"\n", "Dev", "P", "", "\""},
        {"[Dev]\n;Mode=5\nMode=6\n", "Dev", "Mode", "", "6"},        // comment lines hold no key
        {"[Dev]\nMode=1=2\n", "Dev", "Mode", "", "1=2"},             // the first = splits
        {"[Dev]\nMode=7\n[Dev]\nMode=8\n", "Dev", "Mode", "", "7"},  // the first match wins
        {"[A]\nx=1\n[Dev]\r\nMode=9\r\n", "Dev", "Mode", "", "9"},
        {"\xEF\xBB\xBF[Dev]\nName=\xC3\xA9t\xC3\xA9\n", "Dev", "Name", "", "\xC3\xA9t\xC3\xA9"},
        {"Mode=1\n[Dev]\n", "Dev", "Mode", "0", "0"},                // a key before every section
    };
    for (const ReadCase& c : cases) {
        store(c.file);
        EXPECT_EQ(ProfileFile(path).readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                                QString::fromUtf8(c.defaultValue)),
                  QString::fromUtf8(c.expected))
            << c.file;
    }
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefaultAndCreatesNothing)
{
    EXPECT_EQ(ProfileFile(path).readString("Dev", "P", "COM1, 9600"), "COM1, 9600");
    EXPECT_FALSE(QFile::exists(path));
}

// A pipe would hold the program until someone wrote to it: it reads as a file that cannot
// be read, and is not replaced by a write.
TEST_F(ProfileFileTest, APipeInPlaceOfTheFileIsNeitherWaitedOnNorReplaced)
{
    const WaitingPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    QString read;
    bool written = true;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
        read = ProfileFile(path).readString("Modem", "Port", "/dev/ttyUSB0");
        written = ProfileFile(path).writeString("Modem", "Port", "/dev/ttyS1");
    }));
    EXPECT_EQ(read, "/dev/ttyUSB0");
    EXPECT_FALSE(written);
    EXPECT_TRUE(pipe.isPipe());
}

TEST_F(ProfileFileTest, BufferHoldsOneCharacterLessThanItsSize)
{
    store("[Dev]\nP=" + QByteArray(600, 'a') + "\n");
    EXPECT_EQ(ProfileFile(path).readString("Dev", "P", "").size(), 511);
    EXPECT_EQ(ProfileFile(path).readString("Dev", "Q", QString(600, 'b')).size(), 511);
    EXPECT_EQ(ProfileFile(path).readString("Dev", "P", "", 4), "aaa");
}

TEST_F(ProfileFileTest, WritingCreatesFileAndSection)
{
    ProfileFile ini(path);
    ASSERT_TRUE(ini.writeString("SMSDevice", "ConnectionParameter", "COM1, 9600"));
    ASSERT_TRUE(ini.writeString("SMSDevice", "DeviceType", "0"));
    EXPECT_EQ(stored(), "[SMSDevice]\nConnectionParameter=COM1, 9600\nDeviceType=0\n");
    EXPECT_EQ(ini.readString("SMSDevice", "ConnectionParameter", ""), "COM1, 9600");
}

TEST_F(ProfileFileTest, WritingOntoAFullDiskFailsAndKeepsTheOldFile)
{
    const SmallFileSystem small(dir.filePath(QStringLiteral("small")));
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    const QString full = small.filePath(QStringLiteral("settings.ini"));
    ProfileFile ini(full);
    ASSERT_TRUE(ini.writeString("SMSDevice", "DeviceType", "0"));
    ASSERT_TRUE(small.fill(QStringLiteral("filler")));
    EXPECT_FALSE(ini.writeString("SMSDevice", "DeviceType", "1"));
    EXPECT_EQ(ini.readString("SMSDevice", "DeviceType", ""), "0");
    EXPECT_EQ(small.files(), QStringList({QStringLiteral("filler"), QStringLiteral("settings.ini")}));
}

TEST_F(ProfileFileTest, WritingKeepsOtherLinesAndTheKeysSpelling)
{
    store("; settings\r\n[Other]\r\nA=1\r\n\r\n[smsdevice]\r\nMODE=1\r\nB=2\r\n\r\n[Last]\r\nC=3\r\n");
    ProfileFile ini(path);
    ASSERT_TRUE(ini.writeString("SMSDevice", "Mode", "5"));
    ASSERT_TRUE(ini.writeString("SMSDevice", "New", "x"));
    ASSERT_TRUE(ini.writeString("Added", "K", "v"));
    EXPECT_EQ(stored(), "; settings\r\n[Other]\r\nA=1\r\n\r\n[smsdevice]\r\nMODE=5\r\nB=2\r\nNew=x\r\n\r\n"
                        "[Last]\r\nC=3\r\n[Added]\r\nK=v\r\n");
}

TEST_F(ProfileFileTest, WritingOneKeyLeavesTheBytesOfEveryOtherLine)
{
    // A byte-order mark, bytes that are not UTF-8, mixed line breaks and a last line
    // without a break.
    const QByteArray before = "\xEF\xBB\xBF; caf\xE9\r\n[Dev]\nName=\xFF\xFEx\r\nMode=1\n  Odd = \xC3\n[Tail]\nT=\x80";
    store(before);
    ASSERT_TRUE(ProfileFile(path).writeString("Dev", "Mode", "2"));
    EXPECT_EQ(stored(), QByteArray(before).replace("Mode=1", "Mode=2"));
    ASSERT_TRUE(ProfileFile(path).writeString("Tail", "U", "3"));
    EXPECT_EQ(stored(), QByteArray(before).replace("Mode=1", "Mode=2") + "\r\nU=3\r\n");
}

TEST_F(ProfileFileTest, NamesWithBlanksAroundThemAreTheSameNames)
{
    ProfileFile ini(path);
    ASSERT_TRUE(ini.writeString(" Dev ", "\tMode ", "1"));
    ASSERT_TRUE(ini.writeString(" Dev ", "\tMode ", "2"));
    EXPECT_EQ(stored(), "[Dev]\nMode=2\n");
    EXPECT_EQ(ini.readString(" Dev ", "\tMode ", "x"), "2");
    EXPECT_EQ(ini.readString("Dev", "Mode", "x"), "2");
    // A name may start with U+FEFF, which is no blank.
    ASSERT_TRUE(ini.writeString("Dev", QString(QChar(0xFEFF)) + "K", "3"));
    EXPECT_EQ(ini.readString("Dev", QString(QChar(0xFEFF)) + "K", "x"), "3");
    EXPECT_EQ(ini.readString("Dev", "K", "x"), "x");
}

TEST_F(ProfileFileTest, RefusesTextsThatWouldChangeTheFilesStructure)
{
    store("[Dev]\nA=1\n");
    ProfileFile ini(path);
    EXPECT_FALSE(ini.writeString("Dev", "A", "1\n[Evil]\nB=2"));
    EXPECT_FALSE(ini.writeString("Dev", "A=B", "1"));
    EXPECT_FALSE(ini.writeString("Dev]\n[X", "A", "1"));
    EXPECT_FALSE(ini.writeString("Dev", "", "1"));
    EXPECT_EQ(stored(), "[Dev]\nA=1\n");
}

TEST_F(ProfileFileTest, WriteFailsWhenTheFolderIsMissing)
{
    ProfileFile ini(dir.filePath(QStringLiteral("missing/settings.ini")));
    EXPECT_FALSE(ini.writeString("Dev", "A", "1"));
}

TEST_F(ProfileFileTest, AWrittenFileIsReadableByItsOwnerOnly)
{
    struct Case {
        int before; // -1: no file yet
        const char* why;
    };
    const Case cases[] = {
        {-1, "created"},
        {0644, "written earlier readable by all"},
        {0666, "writable by all"},
        {0600, "already private"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.before >= 0) {
            store("[Old]\nSecret=x\n");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.before)), 0);
        }
        ASSERT_TRUE(ProfileFile(path).writeString("Server", "Password", "clear")) << c.why;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << c.why;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << c.why;
        EXPECT_EQ(ProfileFile(path).readString("Server", "Password", {}), "clear") << c.why;
        if (c.before >= 0) {
            EXPECT_EQ(ProfileFile(path).readString("Old", "Secret", {}), "x") << c.why;
        }
    }
}

} // namespace
