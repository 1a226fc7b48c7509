#include "ErrorOf.h"
#include "clsParserHighlighter.h"
#include "clsSyntaxHighlighter.h"

#include <QCoreApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

constexpr QRgb blue = 0xFF0000FF, red = 0xFFFF0000, magenta = 0xFFFF00FF, black = 0xFF000000;

class HighlighterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fields->add(QStringLiteral("price"), 5, Variant(1.0), 0);
        fields->add(QStringLiteral("order.total"), 5, Variant(1.0), 0);
        auto constants = std::make_shared<clsKeyValueList>();
        constants->add(QStringLiteral("COLOR_RED"), QStringLiteral("Long"));
        parser->init(fields, constants);
    }

    // The colour of the character at a 0-based position.
    QRgb colourAt(int position)
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color().rgba();
    }

    QList<QRgb> colours()
    {
        QList<QRgb> out;
        for (int i = 0; i < editor.toPlainText().size(); ++i)
            out << colourAt(i);
        return out;
    }

    static QList<QRgb> expected(std::initializer_list<std::pair<int, QRgb>> runs)
    {
        QList<QRgb> out;
        for (const auto& [count, colour] : runs)
            for (int i = 0; i < count; ++i)
                out << colour;
        return out;
    }

    std::shared_ptr<clsDataFields> fields = std::make_shared<clsDataFields>();
    std::shared_ptr<clsParserHighlighter> parser = std::make_shared<clsParserHighlighter>();
    QTextEdit editor;
    clsSyntaxHighlighter highlighter;
};

TEST_F(HighlighterTest, ClassifiesWordsIgnoringCase)
{
    struct Case {
        const char* word;
        const char* type;
    } cases[] = {
        {"price", "T0"}, {"Price", "T0"}, {"COLOR_RED", "T1"}, {"true", "T1"}, {"False", "T1"}, {"and", "T3"},
        {"Mod", "T3"},   {"*", "T4"},     {" ", "T4"},         {"\"", "T5"},   {"x", "T5"},     {"12", "T5"},
        {"", "T5"},      {"order", "T5"}, {"sum", "T5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parser->qualifyWord(QString::fromLatin1(c.word)), QLatin1String(c.type)) << c.word;
    EXPECT_TRUE(parser->isWordBoundaryCharacters('.'));
    EXPECT_TRUE(parser->isWordBoundaryCharacters(0xE9)); // é
    EXPECT_FALSE(parser->isWordBoundaryCharacters('_'));
}

TEST_F(HighlighterTest, TypingColoursEachWord)
{
    highlighter.init(&editor, parser);
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("price * COLOR_RED AND x"));
    EXPECT_EQ(colours(), expected({{5, blue}, {3, black}, {9, red}, {1, black}, {3, magenta}, {2, black}}));
    EXPECT_EQ(editor.textCursor().position(), 23);
}

TEST_F(HighlighterTest, InitColoursTheTextAlreadyThereAndKeepsTheCaret)
{
    editor.setPlainText(QStringLiteral("price+order.total+\"price\""));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(3);
    editor.setTextCursor(cursor);
    highlighter.init(&editor, parser);
    EXPECT_EQ(colours(), expected({{5, blue}, {1, black}, {11, black}, {1, black}, {1, black}, {5, blue}, {1, black}}));
    EXPECT_EQ(editor.textCursor().position(), 3);
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

TEST_F(HighlighterTest, EditingRecolours)
{
    highlighter.init(&editor, parser);
    QTest::keyClicks(&editor, QStringLiteral("pric"));
    EXPECT_EQ(colourAt(0), black);
    QTest::keyClicks(&editor, QStringLiteral("e"));
    EXPECT_EQ(colourAt(0), blue);
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(colours(), expected({{4, black}}));
}

TEST_F(HighlighterTest, UndoTakesBackTheUsersEdits)
{
    highlighter.init(&editor, parser);
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("ab price"));
    for (int i = 0; i < 4 && !editor.toPlainText().isEmpty(); ++i)
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.toPlainText(), QString()) << "the colouring steps must not keep the typing from being undone";
    ASSERT_TRUE(editor.document()->isRedoAvailable());
    editor.redo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("ab price"));
    EXPECT_EQ(colours(), expected({{3, black}, {5, blue}}));
}

// One undo takes back an edit with its colours, and the colours of a text the box was given
// are no step of the user's.
TEST_F(HighlighterTest, OneUndoTakesBackAnEditWithItsColours)
{
    editor.setPlainText(QStringLiteral("x+price"));
    highlighter.init(&editor, parser);
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral(" pri ce"));
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    ASSERT_EQ(editor.toPlainText(), QStringLiteral("x+price price"));
    ASSERT_EQ(colours(), expected({{2, black}, {5, blue}, {1, black}, {5, blue}}));

    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x+price pri ce"));
    EXPECT_EQ(colours(), expected({{2, black}, {5, blue}, {7, black}}));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x+price price"));
    EXPECT_EQ(colours(), expected({{2, black}, {5, blue}, {1, black}, {5, blue}}));

    // A key typed before the undo is completed is no undo's to take back.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(&editor, QStringLiteral("y"));
    const QString typed = editor.toPlainText();
    ASSERT_EQ(typed.size(), 14);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.toPlainText(), typed);
    editor.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x+price price"));

    for (int i = 0; i < 10 && editor.document()->isUndoAvailable(); ++i) {
        editor.undo();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x+price"));
    EXPECT_EQ(colours(), expected({{2, black}, {5, blue}}));
}

TEST_F(HighlighterTest, InitFailures)
{
    EXPECT_EQ(errorOf([&] { highlighter.init(&editor, nullptr); }), clsSyntaxHighlighter::InitFailed);
    EXPECT_EQ(errorOf([&] { highlighter.init(nullptr, parser); }), clsSyntaxHighlighter::InitFailed);

    class NoTypes : public clsParserHighlighter {
        std::shared_ptr<WordTypes> getWordTypes() override { return nullptr; }
    };
    EXPECT_EQ(errorOf([&] { highlighter.init(&editor, std::make_shared<NoTypes>()); }), clsSyntaxHighlighter::InitFailed);
}

TEST_F(HighlighterTest, ParserWithoutDataFieldsStillColoursConstants)
{
    auto bare = std::make_shared<clsParserHighlighter>();
    bare->init(nullptr, std::make_shared<clsKeyValueList>());
    highlighter.init(&editor, bare);
    QTest::keyClicks(&editor, QStringLiteral("x OR TRUE"));
    EXPECT_EQ(colours(), expected({{2, black}, {2, magenta}, {1, black}, {4, red}}));
    EXPECT_EQ(errorOf([&] { bare->init(nullptr, nullptr); }), VbError::ObjectVariableNotSet);
}

} // namespace
