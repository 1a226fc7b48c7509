#include "FrameworkFixture.h"

#include "OfflineDataRecover.h"
#include "WaitingPipe.h"

#include <QFileInfo>

namespace {

class Settings : public FrameworkFixture {
protected:
    // Adds lines to the settings file as someone with an editor would.
    void writeByHand(const QByteArray& lines)
    {
        QFile file(FrameworkSettings::filePath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(lines);
    }
};

} // namespace

// An unquoted value with a comma is text, not a list of trimmed parts; every other form
// reads as the settings read it.
TEST_F(Settings, AValueWrittenByHandWithACommaReadsWhole)
{
    const struct {
        const char* line;
        QString expected;
    } cases[] = {
        {"/srv/a, b/M.db", "/srv/a, b/M.db"},
        {"a,b,,c", "a,b,,c"},
        {"  /x ,y  ", "/x ,y"},
        {"/p,q ; kept for the shop", "/p,q"},
        {"/tab\\t,x", "/tab\t,x"},
        {"\"quoted, \" after,", "quoted, after,"},
        {"\"/x, y\"", "/x, y"},
        {"plain", "plain"},
    };
    QByteArray lines = "[Hand]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        lines += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].line + "\n";
    writeByHand(lines);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FrameworkSettings::value(QString("Hand/K%1").arg(i)).toString(), cases[i].expected)
            << cases[i].line;
}

TEST_F(Settings, AValueTheFrameworkWroteWithACommaReadsBackAsWritten)
{
    const QString path = home.path() + "/a, b \"c\"; d\\e.db";
    FrameworkSettings::setValue("Stores/Offline", path);
    EXPECT_EQ(FrameworkSettings::value("Stores/Offline").toString(), path);
}

TEST_F(Settings, StoresInFoldersWithACommaAreFoundAndTransferred)
{
    const QString offline = home.path() + "/shop, till 1/Movements.db";
    const QString central = home.path() + "/head office, Porto/Movements.db";
    writeByHand("[Stores]\nOffline=" + offline.toUtf8() + "\nCentral=" + central.toUtf8() + "\n");
    writeStore(offline, {movement("m1"), movement("m2")});

    StartUp startUp;
    ASSERT_TRUE(startPointOfSale(startUp));
    OfflineDataRecover recover;
    ASSERT_TRUE(recover.connect());
    ASSERT_TRUE(recover.hasMovements());
    recover.transfer();

    EXPECT_TRUE(readStore(offline).isEmpty());
    EXPECT_EQ(readStore(central).size(), 2);
}

// The framework writes its file at every end of work: a value written by hand stays as it
// was meant, however the other keys change.
TEST_F(Settings, AWriteKeepsTheValuesWrittenByHand)
{
    writeByHand("[Stores]\nOffline=/srv/shop,till/M.db\nCentral=/srv/a ,b, c/M.db\n");
    FrameworkSettings::setValue("LastRun/Ended", "now");
    FrameworkSettings::setValue("LastRun/Ended", "later");
    EXPECT_EQ(FrameworkSettings::value("Stores/Offline").toString(), "/srv/shop,till/M.db");
    EXPECT_EQ(FrameworkSettings::value("Stores/Central").toString(), "/srv/a ,b, c/M.db");
    EXPECT_EQ(FrameworkSettings::value("LastRun/Ended").toString(), "later");
}

// A pipe in place of the file would hold the program waiting for a writer: it reads as a
// file that cannot be read, and is not written.
TEST_F(Settings, APipeInPlaceOfTheFileReadsAsMissingAndIsNotWritten)
{
    ASSERT_TRUE(QFile::remove(FrameworkSettings::filePath()));
    const WaitingPipe pipe(FrameworkSettings::filePath());
    ASSERT_TRUE(pipe.made());
    int pause = 0;
    QString given, written;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
        pause = FrameworkSettings::transferPauseMs();
        given = FrameworkSettings::value("Stores/Offline", "given").toString();
        FrameworkSettings::setValue("LastRun/Ended", "now");
        written = FrameworkSettings::value("LastRun/Ended").toString();
    }));
    EXPECT_EQ(pause, 150);
    EXPECT_EQ(given, "given");
    EXPECT_EQ(written, "");
    EXPECT_TRUE(pipe.isPipe());
}
