#pragma once

#include "ScriptNode.h"

#include <QString>
#include <QVarLengthArray>

struct ScriptToken {
    enum class Type : quint8 { End, Literal, Word, Operator, OpenParen, CloseParen, Comma, Dot };
    // What a word stands for where an operand may stand; most words are names.
    enum class Meaning : quint8 { Name, True, False, Empty, Null, Nothing, Reserved };
    Type type = Type::End;
    ScriptNode::Op op = ScriptNode::Op::None; // Operator; Word: the operator word it is (and, mod, not...)
    Meaning meaning = Meaning::Name; // Word
    qint32 start = 0; // Word: its characters in the text
    qint32 length = 0;
    Variant value; // Literal
};

// Room for the tokens of a usual expression without a heap allocation.
using ScriptTokens = QVarLengthArray<ScriptToken, 32>;

// Splits one expression text into tokens. A line break ends the expression, " _" before a
// line break continues it; anything but blanks after the end is a compile error.
class ScriptLexer {
public:
    static void tokenize(const QString& text, ScriptTokens& tokens);
};
