#include "CommSMSLogger.h"
#include "RotatingFile.h"
#include "ScopedTimeZone.h"
#include "WaitingPipe.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CommLogEntry sent(int n)
{
    CommLogEntry entry;
    entry.EntryDate = QDateTime::currentDateTime();
    entry.Message = std::make_shared<CommMessage>();
    entry.Message->Phone = QStringLiteral("+351%1").arg(n, 9, 10, QLatin1Char('0'));
    entry.Message->Text = QString(200, QLatin1Char('t'));
    return entry;
}

TEST(CommSMSLoggerTest, TheLogIsCappedAndTheWindowStillReadsTheRotatedEntriesInOrder)
{
    QTemporaryDir dir;
    CommSMSLogger logger;
    logger.setLogFile(dir.filePath("Pellary.log"));
    // Well past the cap: the current file starts anew and the older lines move aside.
    const int written = int(RotatingFile::defaultMaxBytes / 300) + 100;
    logger.maxEntries = written; // every one of them is read back
    for (int n = 0; n < written; ++n)
        ASSERT_TRUE(logger.write(sent(n)));

    EXPECT_LE(QFileInfo(dir.filePath("Pellary.log")).size(), RotatingFile::defaultMaxBytes);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Pellary.log.1")));
    const auto entries = logger.getEntries({}, {}, {});
    ASSERT_EQ(int(entries.size()), written + 1); // 1-based: index 0 is empty
    EXPECT_EQ(entries[1]->Message->Phone, "+351000000000");
    EXPECT_EQ(entries[written]->Message->Phone, sent(written - 1).Message->Phone);
}

TEST(CommSMSLoggerTest, TheReaderGivesTheNewestEntriesOnlyOldestFirst)
{
    QTemporaryDir dir;
    // Three entries in a rotated file, four in the current one.
    CommSMSLogger older;
    older.setLogFile(dir.filePath("Pellary.log.1"));
    CommSMSLogger logger;
    logger.setLogFile(dir.filePath("Pellary.log"));
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE((n < 3 ? older : logger).write(sent(n)));
    const auto phones = [&](const QString& filter) {
        QStringList shown;
        const auto entries = logger.getEntries(filter, {}, {});
        EXPECT_EQ(entries.front(), nullptr);
        for (size_t i = 1; i < entries.size(); ++i)
            shown << entries[i]->Message->Phone.right(1);
        return shown.join(',');
    };
    struct Case {
        int maxEntries;
        const char* filter;
        const char* shown;
    };
    for (const Case& c : { Case { 5, "", "2,3,4,5,6" }, Case { 4, "", "3,4,5,6" }, Case { 100, "", "0,1,2,3,4,5,6" },
                           Case { 3, "+351000000001", "1" }, Case { 0, "", "" } }) {
        logger.maxEntries = c.maxEntries;
        EXPECT_EQ(phones(QString::fromLatin1(c.filter)), QString::fromLatin1(c.shown)) << c.maxEntries << " " << c.filter;
    }
}

// A file over twice the cap (not written by the logger) is read from its last twice the
// cap: a line cut there is skipped, a line that starts there is whole and read.
TEST(CommSMSLoggerTest, OfAnOversizedFileTheFirstLineReadIsSkippedOnlyWhenItIsCut)
{
    const qint64 readable = 2 * RotatingFile::defaultMaxBytes;
    constexpr int lineBytes = 256; // divides readable: whole lines fill it exactly
    const auto line = [](int n, int bytes) {
        QByteArray text = QStringLiteral("{\"phone\":\"%1\",\"text\":\"").arg(n).toUtf8();
        text += QByteArray(bytes - text.size() - 3, 't') + "\"}\n";
        return text;
    };
    const int lines = int(readable / lineBytes);
    for (const int firstExtra : { 0, 1 }) {
        QTemporaryDir dir;
        QFile file(dir.filePath("Pellary.log"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line(-1, 100)); // before the part read
        file.write(line(0, lineBytes + firstExtra));
        for (int n = 1; n < lines; ++n)
            file.write(line(n, lineBytes));
        file.close();
        CommSMSLogger logger;
        logger.setLogFile(file.fileName());
        logger.maxEntries = lines + 10;
        const auto entries = logger.getEntries({}, {}, {});
        const bool cut = firstExtra != 0;
        ASSERT_EQ(int(entries.size()), lines + 1 - (cut ? 1 : 0)) << firstExtra;
        EXPECT_EQ(entries[1]->Message->Phone, cut ? "1" : "0") << firstExtra;
        EXPECT_EQ(entries.back()->Message->Phone, QString::number(lines - 1)) << firstExtra;
    }
}

// The log window reads every file of the log: a pipe in place of one would hold it until
// someone wrote to the pipe. It is passed over, and the plain files are read.
TEST(CommSMSLoggerTest, APipeInPlaceOfALogFileIsNotWaitedFor)
{
    QTemporaryDir dir;
    CommSMSLogger older;
    older.setLogFile(dir.filePath("Pellary.log.1"));
    ASSERT_TRUE(older.write(sent(1)));
    const WaitingPipe pipe(dir.filePath("Pellary.log"));
    ASSERT_TRUE(pipe.made());
    CommSMSLogger logger;
    logger.setLogFile(pipe.path());
    std::vector<std::shared_ptr<CommLogEntry>> entries;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] { entries = logger.getEntries({}, {}, {}); }));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->Message->Phone, sent(1).Message->Phone);
    EXPECT_TRUE(pipe.isPipe());
}

// The log keeps local times without their zone. Read where summer time skips them (the clock
// goes from 01:00 to 02:00), they stand for the first moment after the gap, as everywhere
// else the program reads such a time, and the date bounds still find the entry.
TEST(CommSMSLoggerTest, ALoggedTimeTheLocalClockSkipsIsReadAsTheFirstMomentAfterTheGap)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("Pellary.log"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"entryDate":"2026-03-29T01:30:00.000","deliveryDate":"2026-03-29T01:15:00.000","phone":"1"})"
               "\n");
    file.close();
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    const QDateTime afterTheGap(QDate(2026, 3, 29), QTime(2, 0));
    CommSMSLogger logger;
    logger.setLogFile(file.fileName());
    const auto entries = logger.getEntries({}, afterTheGap.addSecs(-3600), afterTheGap);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->EntryDate, afterTheGap);
    EXPECT_EQ(entries[1]->Message->DeliveryDate, afterTheGap);
}

} // namespace
