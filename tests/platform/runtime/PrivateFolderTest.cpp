#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void makeOpen(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
}

TEST(PrivateFolderTest, CreatesOwnerOnlyAndTightensOnlyTheSuitesFolders)
{
    struct Case {
        const char* made;    // made 0755 beforehand, "" for none
        const char* asked;   // the folder asked for
        const char* checked; // a folder looked at afterwards
        int mode;
    };
    const Case cases[] = {
        {"", "config/Verno/queues", "config", 0700},            // missing parents are private too
        {"", "config/Verno/queues", "config/Verno", 0700},
        {"", "config/Verno/queues", "config/Verno/queues", 0700},
        {"config", "config/Verno", "config", 0755},             // the user's own folder keeps its mode
        {"config", "config/Verno", "config/Verno", 0700},
        {"config/Verno", "config/Verno", "config/Verno", 0700}, // made open by an older release
        {"config/Verno", "config/Verno", "config", 0755},
        {"data/Verno/automation", "data/Verno/automation", "data/Verno", 0700},
        {"data/Verno/automation", "data/Verno/automation", "data/Verno/automation", 0700},
        {"mine/queues", "mine/queues", "mine/queues", 0755},    // a folder the user chose is not ours
        {"mine", "mine/queues", "mine/queues", 0700},
    };
    for (const Case& c : cases) {
        QTemporaryDir base;
        const QString why = QStringLiteral("%1 -> %2: %3").arg(c.made, c.asked, c.checked);
        if (*c.made)
            makeOpen(base.filePath(c.made));
        EXPECT_TRUE(PrivateFolder::makePath(base.filePath(c.asked))) << qPrintable(why);
        EXPECT_EQ(modeOf(base.filePath(c.checked)), c.mode) << qPrintable(why);
    }
}

TEST(PrivateFolderTest, FailsWhenAPartIsAFile)
{
    QTemporaryDir base;
    QFile file(base.filePath("Verno"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(PrivateFolder::makePath(base.filePath("Verno/logs")));
    EXPECT_FALSE(PrivateFolder::makePath({}));
}

} // namespace

TEST(PrivateFolderTest, APrivateFileIsMadeOwnerOnlyAndKeepsWhatItHolds)
{
    const QTemporaryDir home;
    const QString file = home.filePath("Verno/Settings.ini");
    ASSERT_TRUE(PrivateFolder::makePrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(home.filePath("Verno")), 0700);

    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("[Section]\nKey=1\n");
    existing.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    ASSERT_TRUE(PrivateFolder::makePrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "[Section]\nKey=1\n");

    EXPECT_FALSE(PrivateFolder::makePrivateFile(file + "/inside.ini")) << "a file stands where its folder would";
}
