#include "TemplateFileSink.h"

#include "SmallFileSystem.h"
#include "XmlTextWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document of three parts' worth: elements until the writer holds more than a part,
// handed over as a save hands them, then more.
QByteArray writeParts(XmlTextWriter& out, TemplateFileSink& sink)
{
    QByteArray written;
    out.declaration();
    out.startElement("template");
    const QString value(1000, QLatin1Char('v'));
    for (qsizetype i = 0; written.size() + out.position() < 3 * TemplateFileSink::partBytes; ++i) {
        out.startElement("control");
        out.attribute("id", i);
        out.attribute("value", value);
        out.endElement();
        if (out.position() >= TemplateFileSink::partBytes)
            written += out.bytes().toByteArray();
        sink.takePart(out);
    }
    out.endElement();
    return written + out.bytes().toByteArray();
}

void writeOld(const QString& path)
{
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
}
} // namespace

TEST(TemplateFileSink, TheFileHoldsEveryPartInOrderOnlyOnceCommitted)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.tpl"));
    writeOld(path);
    XmlTextWriter out;
    TemplateFileSink sink(path);
    const QByteArray expected = writeParts(out, sink);
    // Parts are on their way, the old file still stands.
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    ASSERT_TRUE(sink.commit(out));
    EXPECT_EQ(out.position(), 0);
    EXPECT_EQ(contentOf(path), expected);
    EXPECT_GT(expected.size(), 2 * TemplateFileSink::partBytes);
}

TEST(TemplateFileSink, AFileThatCannotBeWrittenFailsAtCommitAndNamesWhy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/big.tpl"));
    XmlTextWriter out;
    TemplateFileSink sink(path);
    writeParts(out, sink);
    EXPECT_FALSE(sink.commit(out));
    EXPECT_FALSE(sink.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The making of the text stops with parts on their way: the old file stands, and nothing of
// the new one is left beside it.
TEST(TemplateFileSink, ASaveStoppedBeforeCommitLeavesOnlyTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.tpl"));
    writeOld(path);
    {
        XmlTextWriter out;
        TemplateFileSink sink(path);
        writeParts(out, sink);
    }
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({QStringLiteral("big.tpl")}));
}

// The disk fills while the parts are written: the commit fails with the reason, and the old
// file stands alone.
TEST(TemplateFileSink, ADiskThatFillsWhileThePartsAreWrittenFailsTheCommit)
{
    QTemporaryDir folder;
    const SmallFileSystem small(folder.filePath(QStringLiteral("small")), 2048);
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    const QString path = small.filePath(QStringLiteral("big.tpl"));
    writeOld(path);
    XmlTextWriter out;
    TemplateFileSink sink(path);
    writeParts(out, sink);
    EXPECT_FALSE(sink.commit(out));
    EXPECT_EQ(sink.errorString(), SmallFileSystem::fullReason());
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(small.files(), QStringList({QStringLiteral("big.tpl")}));
}
