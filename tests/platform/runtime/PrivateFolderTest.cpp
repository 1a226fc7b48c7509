#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A file is made 0600 before anything is written to it, and one that others could read is
// restricted; a link is never followed to its target.
TEST(PrivateFolderTest, PrivateFilesAreMadeAndRestrictedForTheOwnerOnly)
{
    QTemporaryDir base;
    const QString made = base.filePath("made");
    EXPECT_TRUE(PrivateFolder::makePrivateFile(made));
    EXPECT_EQ(modeOf(made), 0600);
    EXPECT_EQ(QFileInfo(made).size(), 0);

    const QString open = base.filePath("open");
    QFile file(open);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    EXPECT_TRUE(PrivateFolder::makePrivateFile(open));
    EXPECT_EQ(modeOf(open), 0600);
    EXPECT_EQ(QFileInfo(open).size(), 4) << "the content stays";

    const QString target = base.filePath("target");
    ASSERT_TRUE(QFile(open).copy(target));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    const QString link = base.filePath("link");
    ASSERT_TRUE(QFile::link(target, link));
    PrivateFolder::makePrivateFile(link);
    PrivateFolder::restrictFile(link);
    EXPECT_EQ(modeOf(target), 0644);

    PrivateFolder::restrictFile(base.filePath("missing"));
    EXPECT_FALSE(QFile::exists(base.filePath("missing")));
    EXPECT_FALSE(PrivateFolder::makePrivateFile(base.filePath("no/such/folder/file")));
}

} // namespace
