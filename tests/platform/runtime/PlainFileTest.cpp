#include "PlainFile.h"

#include "WaitingPipe.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
enum class Kind { Plain, Missing, Pipe, Folder, LinkToPlain, BrokenLink };

// Puts what the kind names at the path; the pipe, when one is made, stays while it lives.
std::unique_ptr<WaitingPipe> make(Kind kind, const QString& path, const QString& plain)
{
    switch (kind) {
    case Kind::Plain: {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("abc");
        break;
    }
    case Kind::Missing: break;
    case Kind::Pipe: return std::make_unique<WaitingPipe>(path);
    case Kind::Folder: QDir().mkpath(path); break;
    case Kind::LinkToPlain: QFile::link(plain, path); break;
    case Kind::BrokenLink: QFile::link(plain + QStringLiteral(".gone"), path); break;
    }
    return nullptr;
}
}

TEST(PlainFile, OnlyAPlainFileIsOpenedAndNothingElseIsWaitedOn)
{
    const struct {
        const char* name;
        Kind kind;
        bool plainOrMissing;
        bool readable;
        bool appendable;
    } cases[] = {
        {"plain file", Kind::Plain, true, true, true},
        {"nothing", Kind::Missing, true, false, true},
        {"pipe", Kind::Pipe, false, false, false},
        {"folder", Kind::Folder, false, false, false},
        {"link to a plain file", Kind::LinkToPlain, true, true, true},
        {"broken link", Kind::BrokenLink, true, false, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain"));
        make(Kind::Plain, plain, plain);
        const QString path = dir.filePath(QStringLiteral("f"));
        const auto pipe = make(c.kind, path, plain);
        bool plainOrMissing = false, readable = false, appendable = false;
        QByteArray read;
        const auto steps = [&] {
            plainOrMissing = PlainFile::isPlainOrMissing(path);
            QFile in;
            readable = PlainFile::openForReading(in, path);
            if (readable)
                read = in.readAll();
            QFile out;
            appendable = PlainFile::openForAppending(out, path);
            if (appendable)
                EXPECT_EQ(out.write("de"), 2) << c.name;
        };
        if (pipe)
            EXPECT_TRUE(pipe->runsWithoutWaiting(steps)) << c.name;
        else
            steps();
        EXPECT_EQ(plainOrMissing, c.plainOrMissing) << c.name;
        EXPECT_EQ(readable, c.readable) << c.name;
        EXPECT_EQ(appendable, c.appendable) << c.name;
        if (readable)
            EXPECT_EQ(read, "abc") << c.name;
    }
}

// Taken out of the mode that does not wait, the file still appends.
TEST(PlainFile, AnAppendGoesAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log"));
    for (const char* line : {"one\n", "two\n"}) {
        QFile out;
        ASSERT_TRUE(PlainFile::openForAppending(out, path));
        ASSERT_TRUE(out.write(line) > 0 && out.flush());
    }
    QFile in;
    ASSERT_TRUE(PlainFile::openForReading(in, path));
    EXPECT_EQ(in.readAll(), "one\ntwo\n");
}
