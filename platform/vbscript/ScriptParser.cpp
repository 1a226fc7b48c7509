#include "ScriptParser.h"

#include "ScriptBuiltins.h"
#include "ScriptConstants.h"
#include "ScriptErrors.h"
#include "ScriptLexer.h"
#include "ScriptOperators.h"

#include <QSet>

#include <algorithm>

namespace {

using Node = ScriptNode;
using NodePtr = std::unique_ptr<ScriptNode>;
using Op = ScriptNode::Op;
using Type = ScriptToken::Type;

// Words of VBScript statements: they have no place in an expression.
bool isStatementWord(const QString& key)
{
    static const QSet<QString> words = {
        QStringLiteral("call"), QStringLiteral("case"), QStringLiteral("class"), QStringLiteral("const"),
        QStringLiteral("dim"), QStringLiteral("do"), QStringLiteral("each"), QStringLiteral("else"),
        QStringLiteral("elseif"), QStringLiteral("end"), QStringLiteral("erase"), QStringLiteral("error"),
        QStringLiteral("exit"),
        QStringLiteral("explicit"), QStringLiteral("for"), QStringLiteral("function"), QStringLiteral("get"),
        QStringLiteral("goto"), QStringLiteral("if"), QStringLiteral("in"), QStringLiteral("let"),
        QStringLiteral("loop"), QStringLiteral("me"), QStringLiteral("new"), QStringLiteral("next"),
        QStringLiteral("on"), QStringLiteral("option"), QStringLiteral("preserve"), QStringLiteral("private"),
        QStringLiteral("property"), QStringLiteral("public"), QStringLiteral("randomize"),
        QStringLiteral("redim"), QStringLiteral("rem"), QStringLiteral("resume"), QStringLiteral("select"),
        QStringLiteral("set"), QStringLiteral("step"), QStringLiteral("stop"), QStringLiteral("sub"),
        QStringLiteral("then"), QStringLiteral("to"), QStringLiteral("until"), QStringLiteral("wend"),
        QStringLiteral("while"), QStringLiteral("with")};
    return words.contains(key);
}

bool isOperatorWord(const QString& key)
{
    static const QSet<QString> words = {QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                        QStringLiteral("xor"), QStringLiteral("eqv"), QStringLiteral("imp"),
                                        QStringLiteral("mod"), QStringLiteral("is")};
    return words.contains(key);
}

class Parser {
public:
    Parser(std::vector<ScriptToken> tokens, const ScriptLimits& limits) : t(std::move(tokens)), lim(limits) {}

    NodePtr run()
    {
        NodePtr root = expression();
        if (peek().type != Type::End)
            throw ScriptErrors::compile(ScriptErrors::ExpectedEndOfStatement);
        return root;
    }

private:
    std::vector<ScriptToken> t;
    const ScriptLimits& lim;
    size_t pos = 0;
    int nesting = 0;

    // Counts the recursion of one bracket, call or prefix operator.
    struct Nest {
        explicit Nest(Parser& p) : parser(p)
        {
            if (++parser.nesting > parser.lim.maxDepth)
                throw ScriptErrors::runtime(VbError::OutOfStackSpace);
        }
        ~Nest() { --parser.nesting; }
        Parser& parser;
    };

    const ScriptToken& peek() const { return t[pos]; }

    bool atWord(const char* folded) const
    {
        return peek().type == Type::Word && peek().text.compare(QLatin1String(folded), Qt::CaseInsensitive) == 0;
    }

    bool atOperator(Op op) const { return peek().type == Type::Operator && peek().op == op; }

    NodePtr finish(NodePtr n)
    {
        int d = 0;
        if (n->operand)
            d = std::max(d, n->operand->depth);
        for (const NodePtr& a : n->args)
            d = std::max(d, a->depth);
        for (const auto& [op, right] : n->chain)
            d = std::max(d, right->depth);
        n->depth = d + 1;
        if (n->depth > lim.maxDepth)
            throw ScriptErrors::runtime(VbError::OutOfStackSpace);
        return n;
    }

    // One left-associative level: its operators, read by match, and the next level down.
    template <class Match, class Next>
    NodePtr level(Match match, Next next)
    {
        NodePtr first = (this->*next)();
        Op op = match();
        if (op == Op::None)
            return first;
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Chain;
        n->operand = std::move(first);
        while (op != Op::None) {
            ++pos;
            n->chain.emplace_back(op, (this->*next)());
            op = match();
        }
        return finish(std::move(n));
    }

    Op wordOp(const char* folded, Op op) const { return atWord(folded) ? op : Op::None; }

    NodePtr expression()
    {
        Nest nest(*this);
        return imp();
    }
    NodePtr imp() { return level([this] { return wordOp("imp", Op::Imp); }, &Parser::eqv); }
    NodePtr eqv() { return level([this] { return wordOp("eqv", Op::Eqv); }, &Parser::xorLevel); }
    NodePtr xorLevel() { return level([this] { return wordOp("xor", Op::Xor); }, &Parser::orLevel); }
    NodePtr orLevel() { return level([this] { return wordOp("or", Op::Or); }, &Parser::andLevel); }
    NodePtr andLevel() { return level([this] { return wordOp("and", Op::And); }, &Parser::notLevel); }

    NodePtr notLevel()
    {
        if (!atWord("not"))
            return comparison();
        Nest nest(*this);
        ++pos;
        return unary(Op::Not, notLevel());
    }

    NodePtr comparison()
    {
        return level(
            [this] {
                if (atWord("is"))
                    return Op::Is;
                if (peek().type != Type::Operator)
                    return Op::None;
                switch (peek().op) {
                case Op::Equal:
                case Op::NotEqual:
                case Op::Less:
                case Op::Greater:
                case Op::LessEqual:
                case Op::GreaterEqual: return peek().op;
                default: return Op::None;
                }
            },
            &Parser::concat);
    }

    NodePtr concat()
    {
        return level([this] { return atOperator(Op::Concat) ? Op::Concat : Op::None; }, &Parser::additive);
    }

    NodePtr additive()
    {
        return level(
            [this] {
                if (atOperator(Op::Add))
                    return Op::Add;
                return atOperator(Op::Subtract) ? Op::Subtract : Op::None;
            },
            &Parser::modLevel);
    }

    NodePtr modLevel() { return level([this] { return wordOp("mod", Op::Mod); }, &Parser::intDivide); }

    NodePtr intDivide()
    {
        return level([this] { return atOperator(Op::IntDivide) ? Op::IntDivide : Op::None; }, &Parser::multiplicative);
    }

    NodePtr multiplicative()
    {
        return level(
            [this] {
                if (atOperator(Op::Multiply))
                    return Op::Multiply;
                return atOperator(Op::Divide) ? Op::Divide : Op::None;
            },
            &Parser::prefixed);
    }

    // Unary minus and plus bind below ^: -2^2 is -4.
    NodePtr prefixed()
    {
        if (atOperator(Op::Subtract) || atOperator(Op::Add)) {
            Nest nest(*this);
            const Op op = peek().op == Op::Subtract ? Op::Negate : Op::Identity;
            ++pos;
            return unary(op, prefixed());
        }
        if (atWord("not")) {
            Nest nest(*this);
            ++pos;
            return unary(Op::Not, notLevel());
        }
        return power();
    }

    NodePtr power()
    {
        return level([this] { return atOperator(Op::Power) ? Op::Power : Op::None; }, &Parser::exponent);
    }

    // The right operand of ^ may carry a sign of its own: 2^-1.
    NodePtr exponent()
    {
        if (pos > 0 && t[pos - 1].type == Type::Operator && t[pos - 1].op == Op::Power &&
            (atOperator(Op::Subtract) || atOperator(Op::Add))) {
            Nest nest(*this);
            const Op op = peek().op == Op::Subtract ? Op::Negate : Op::Identity;
            ++pos;
            return unary(op, exponent());
        }
        return postfix();
    }

    NodePtr unary(Op op, NodePtr operand)
    {
        // A signed number literal stays a literal: comparisons treat literals apart.
        if (op == Op::Negate && operand->isLiteral() && operand->value.isNumeric() &&
            operand->value.type() != VarType::Boolean) {
            operand->value = ScriptOperators::negate(operand->value);
            return operand;
        }
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->operand = std::move(operand);
        return finish(std::move(n));
    }

    // Members, and indices into what a call answers: Split(s, ",")(1).
    NodePtr postfix()
    {
        NodePtr n = primary();
        for (;;) {
            if (peek().type == Type::OpenParen && n->called) {
                auto index = std::make_unique<Node>();
                index->kind = Node::Kind::Index;
                index->operand = std::move(n);
                arguments(*index);
                n = finish(std::move(index));
                continue;
            }
            if (peek().type != Type::Dot)
                return n;
            ++pos;
            if (peek().type != Type::Word)
                throw ScriptErrors::compile(ScriptErrors::ExpectedIdentifier);
            auto member = std::make_unique<Node>();
            member->kind = Node::Kind::Member;
            member->name = peek().text;
            member->key = member->name.toLower();
            member->operand = std::move(n);
            ++pos;
            arguments(*member);
            n = finish(std::move(member));
        }
    }

    void arguments(Node& n)
    {
        if (peek().type != Type::OpenParen)
            return;
        Nest nest(*this);
        ++pos;
        n.called = true;
        if (peek().type == Type::CloseParen) {
            ++pos;
            return;
        }
        for (;;) {
            if (peek().type == Type::Comma || peek().type == Type::CloseParen) {
                NodePtr gap = literal(Variant());
                gap->omitted = true;
                n.args.push_back(std::move(gap));
            } else {
                n.args.push_back(expression());
            }
            if (peek().type == Type::Comma) {
                ++pos;
                continue;
            }
            if (peek().type != Type::CloseParen)
                throw ScriptErrors::compile(ScriptErrors::ExpectedCloseParen);
            ++pos;
            return;
        }
    }

    static NodePtr literal(Variant value)
    {
        auto n = std::make_unique<Node>();
        n->value = std::move(value);
        return n;
    }

    NodePtr primary()
    {
        const ScriptToken& tok = peek();
        switch (tok.type) {
        case Type::Literal:
            ++pos;
            return literal(tok.value);
        case Type::OpenParen: {
            ++pos;
            NodePtr inner = expression();
            if (peek().type != Type::CloseParen)
                throw ScriptErrors::compile(ScriptErrors::ExpectedCloseParen);
            ++pos;
            return inner;
        }
        case Type::Word: break;
        default: throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        }
        const QString key = tok.text.toLower();
        if (key == QLatin1String("true") || key == QLatin1String("false")) {
            ++pos;
            return literal(Variant(key == QLatin1String("true")));
        }
        if (key == QLatin1String("empty") || key == QLatin1String("null") || key == QLatin1String("nothing")) {
            ++pos;
            return literal(key == QLatin1String("empty") ? Variant()
                           : key == QLatin1String("null") ? Variant::null()
                                                          : Variant::nothing());
        }
        if (const Variant* constant = ScriptConstants::find(key)) {
            ++pos;
            return literal(*constant);
        }
        if (isOperatorWord(key) || isStatementWord(key))
            throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Name;
        n->name = tok.text;
        n->key = key;
        n->builtin = ScriptBuiltins::find(key);
        ++pos;
        arguments(*n);
        return finish(std::move(n));
    }
};

} // namespace

std::unique_ptr<ScriptNode> ScriptParser::parse(const QString& text, const ScriptLimits& limits)
{
    if (text.size() > limits.maxTextLength)
        throw ScriptErrors::compile(ScriptErrors::CompileOutOfMemory);
    return Parser(ScriptLexer::tokenize(text), limits).run();
}
