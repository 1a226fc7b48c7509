#include "ErrorOf.h"
#include "clsMRUFileList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecentFilesTest : public ::testing::Test {
protected:
    QString touch(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList entries() const
    {
        QStringList out;
        for (qint32 i = 1; i <= list.getFileCount(); ++i)
            out << QFileInfo(list.file(i)).fileName();
        return out;
    }

    QTemporaryDir dir;
    clsMRUFileList list;
};

TEST_F(RecentFilesTest, NewestFirstAndAFullListDropsTheOldest)
{
    list.setMaxFileCount(3);
    for (const char* name : {"a.tpl", "b.tpl", "c.tpl", "d.tpl"})
        list.AddFile(touch(QLatin1String(name)));
    EXPECT_EQ(list.getFileCount(), 3);
    EXPECT_EQ(entries(), (QStringList{"d.tpl", "c.tpl", "b.tpl"}));
}

TEST_F(RecentFilesTest, AKnownPathInOtherLettersMovesUpWithTheNewSpelling)
{
    list.setMaxFileCount(4);
    const QString a = touch(QStringLiteral("a.tpl"));
    list.AddFile(a);
    list.AddFile(touch(QStringLiteral("b.tpl")));
    list.AddFile(touch(QStringLiteral("c.tpl")));
    // The other spelling need not exist on a case-sensitive disk: touch it too.
    const QString upper = touch(QStringLiteral("A.TPL"));
    list.AddFile(upper);
    EXPECT_EQ(list.getFileCount(), 3);
    EXPECT_EQ(entries(), (QStringList{"A.TPL", "c.tpl", "b.tpl"}));
}

TEST_F(RecentFilesTest, NamesThatDifferOnlyInAMultiLetterCapitalAreTwoFiles)
{
    // Letter by letter no capital of one name is the other's: both stay listed.
    list.setMaxFileCount(4);
    for (const char* name : {"strasse.tpl", "straße.tpl", "file.tpl", "\xef\xac\x81le.tpl"})
        list.AddFile(touch(QString::fromUtf8(name)));
    EXPECT_EQ(list.getFileCount(), 4);
    EXPECT_EQ(entries(), (QStringList{QString::fromUtf8("\xef\xac\x81le.tpl"), "file.tpl",
                                      QString::fromUtf8("straße.tpl"), "strasse.tpl"}));
}

TEST_F(RecentFilesTest, MissingFilesAndFoldersChangeNothing)
{
    list.setMaxFileCount(2);
    list.AddFile(dir.filePath(QStringLiteral("absent.tpl")));
    list.AddFile(dir.path());
    list.AddFile(QString());
    EXPECT_EQ(list.getFileCount(), 0);
    EXPECT_FALSE(list.FileExists(1));
}

TEST_F(RecentFilesTest, LoweringTheCapacityKeepsTheListUsable)
{
    list.setMaxFileCount(3);
    for (const char* name : {"a.tpl", "b.tpl", "c.tpl"})
        list.AddFile(touch(QLatin1String(name)));
    list.setMaxFileCount(2);
    EXPECT_EQ(list.getFileCount(), 2);
    list.AddFile(touch(QStringLiteral("d.tpl")));
    EXPECT_EQ(entries(), (QStringList{"d.tpl", "c.tpl"}));
    list.setMaxFileCount(3);
    EXPECT_EQ(list.file(3), QString());
    EXPECT_FALSE(list.FileExists(3));
}

TEST_F(RecentFilesTest, PositionsOutsideTheListRaise)
{
    list.setMaxFileCount(2);
    EXPECT_EQ(errorOf([&] { list.file(0); }), 9);
    EXPECT_EQ(errorOf([&] { list.MenuCaption(3); }), 9);
    clsMRUFileList empty;
    EXPECT_EQ(errorOf([&] { empty.AddFile(touch(QStringLiteral("a.tpl"))); }), 9);
}

struct CaptionCase {
    const char* path; // relative to a scratch folder
    const char* caption;
};

class MenuCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MenuCaptions, ShortenLongPathsToTheirTail)
{
    const CaptionCase& c = GetParam();
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString path = QString::fromLatin1(c.path);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    clsMRUFileList list;
    list.setMaxFileCount(3);
    list.AddFile(path);
    EXPECT_EQ(list.MenuCaption(1), QString::fromLatin1(c.caption));
    QDir::setCurrent(previous);
}

// A backslash is a plain character of a file name here, so the old platform's paths can be
// real files too.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuCaptions,
    ::testing::Values(CaptionCase{"C:\\Templates\\Kitchen\\Receipt-Evening.tpl", "&1)  ...\\Kitchen\\Receipt-Evening.tpl"},
                      CaptionCase{"home/ana/templates/kitchen/receipt-evening.tpl",
                                  "&1)  .../kitchen/receipt-evening.tpl"},
                      CaptionCase{"a/234567890123456789012345678.tp", "&1)  a/234567890123456789012345678.tp"},
                      CaptionCase{"a-name-without-any-folder-in-it-at-all.tpl",
                                  "&1)  a-name-without-any-folder-in-it-at-all.tpl"},
                      CaptionCase{"x/a-name-longer-than-thirty-two-characters.tpl",
                                  "&1)  .../a-name-longer-than-thirty-two-characters.tpl"}));

} // namespace
