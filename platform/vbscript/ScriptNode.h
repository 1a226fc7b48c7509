#pragma once

#include "Variant.h"

#include <QString>

#include <span>
#include <utility>

struct ScriptBuiltin;

// One node of a parsed expression. A tree never changes after parsing, so the engine's
// cache shares it between evaluations. Operators of one precedence level form one chain
// node (a + b - c), so long sums cost no nesting depth. The nodes of a tree and its lists
// live in storage owned with the root (ScriptParser::parse), one allocation a text.
struct ScriptNode {
    enum class Kind : quint8 { Literal, Name, Member, Unary, Chain, Index };
    enum class Op : quint8 {
        None,
        Power, Negate, Identity, Multiply, Divide, IntDivide, Mod, Add, Subtract, Concat,
        Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Is,
        Not, And, Or, Xor, Eqv, Imp
    };

    Kind kind = Kind::Literal;
    Op op = Op::None; // Unary
    bool called = false; // Name, Member: written with an argument list; Index: always
    bool omitted = false; // Literal: an argument left out, as in f(1, , 2)
    int depth = 1;
    Variant value; // Literal
    QString name; // Name, Member: as written
    QString key; // Name, Member: folded for look-ups
    const ScriptBuiltin* builtin = nullptr; // Name: the built-in function of that name, if any
    ScriptNode* operand = nullptr; // Unary operand, Member and Index base, Chain first operand
    std::span<ScriptNode* const> args; // Name, Member; Index: the indices
    std::span<const std::pair<Op, ScriptNode*>> chain; // Chain: the operators and right operands

    // Where the engine that owns the tree found this name or member last, so an evaluation
    // from the cache looks nothing up again while the objects stay as they were.
    enum class Found : quint8 { Unknown, Object, GlobalMember, Neither };
    mutable Found found = Found::Unknown;
    mutable quint64 foundGeneration = 0; // Name: the engine's objects when it was found
    mutable quint64 foundStamp = 0; // Member, GlobalMember: the object's definition stamp
    mutable qsizetype foundOwner = -1; // Object, GlobalMember: which of the engine's objects
    mutable qsizetype foundIndex = -1; // Member, GlobalMember: the member's position

    bool isLiteral() const { return kind == Kind::Literal; }
};
