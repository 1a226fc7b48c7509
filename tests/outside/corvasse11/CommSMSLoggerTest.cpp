#include "CommSMSLogger.h"
#include "RotatingFile.h"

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
    for (int n = 0; n < written; ++n)
        ASSERT_TRUE(logger.write(sent(n)));

    EXPECT_LE(QFileInfo(dir.filePath("Pellary.log")).size(), RotatingFile::defaultMaxBytes);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Pellary.log.1")));
    const auto entries = logger.getEntries({}, {}, {});
    ASSERT_EQ(int(entries.size()), written + 1); // 1-based: index 0 is empty
    EXPECT_EQ(entries[1]->Message->Phone, "+351000000000");
    EXPECT_EQ(entries[written]->Message->Phone, sent(written - 1).Message->Phone);
}

} // namespace
