#include "FrameworkFixture.h"
#include "FrameworkLog.h"

#include <QFile>
#include <QFileInfo>

namespace {

using FrameworkLogTest = FrameworkFixture;

TEST_F(FrameworkLogTest, KeepsItsPlaceAndFormatAndIsRotatedPastTheCap)
{
    FrameworkLog log;
    const QString path = home.path() + "/state/Verno/PosFramework.log";
    const QString step = QString(100, QLatin1Char('s'));
    const int written = int(RotatingFile::defaultMaxBytes / 120) + 50;
    for (int n = 0; n < written; ++n)
        log.write(step);
    log.teardown();

    EXPECT_EQ(log.lines().size(), written + 1);
    EXPECT_LE(QFileInfo(path).size(), RotatingFile::defaultMaxBytes);
    ASSERT_TRUE(QFileInfo::exists(path + ".1"));
    QFile current(path);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = current.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // "<ISO time> <text>", the last one the closing line.
    const QByteArray last = lines[lines.size() - 2];
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(last.left(last.indexOf(' '))), Qt::ISODate).isValid());
    EXPECT_TRUE(last.endsWith(" log closed"));
}

} // namespace
