#pragma once

#include "ScriptNode.h"

#include <QString>

#include <vector>

struct ScriptToken {
    enum class Type : quint8 { End, Literal, Word, Operator, OpenParen, CloseParen, Comma, Dot };
    Type type = Type::End;
    ScriptNode::Op op = ScriptNode::Op::None; // Operator
    Variant value; // Literal
    QString text; // Word
};

// Splits one expression text into tokens. A line break ends the expression, " _" before a
// line break continues it; anything but blanks after the end is a compile error.
class ScriptLexer {
public:
    static std::vector<ScriptToken> tokenize(const QString& text);
};
