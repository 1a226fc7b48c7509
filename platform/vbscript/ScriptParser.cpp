#include "ScriptParser.h"

#include "ScriptBuiltins.h"
#include "ScriptConstants.h"
#include "ScriptErrors.h"
#include "ScriptLexer.h"
#include "ScriptOperators.h"
#include "ScriptRecentTexts.h"

#include <algorithm>
#include <memory>

namespace {

using Node = ScriptNode;
using Op = ScriptNode::Op;
using Type = ScriptToken::Type;
using Meaning = ScriptToken::Meaning;
using Link = std::pair<Op, ScriptNode*>;

// The nodes of one text and the pointers of its lists in one block, sized from its tokens
// before parsing so that nothing moves once made. Each node stands for a token of its own:
// a literal or name for its token (never a word after a dot: that is a member's name), a
// member for its dot, a chain for its first operator, a prefix for its operator, an index for
// the bracket after the one that closed a call, a gap for the comma or bracket right after
// a bracket or a comma. Every argument follows a bracket or a comma, every link an operator.
class Tree {
public:
    explicit Tree(const ScriptTokens& tokens)
    {
        size_t nodeRoom = 0, argRoom = 0, linkRoom = 0;
        Type previous = Type::End;
        for (const ScriptToken& k : tokens) {
            switch (k.type) {
            case Type::Literal:
            case Type::Dot: ++nodeRoom; break;
            case Type::Word:
                nodeRoom += previous != Type::Dot;
                linkRoom += k.op != Op::None;
                break;
            case Type::Operator:
                ++nodeRoom;
                ++linkRoom;
                break;
            case Type::OpenParen:
                nodeRoom += previous == Type::CloseParen;
                ++argRoom;
                break;
            case Type::Comma:
            case Type::CloseParen:
                nodeRoom += previous == Type::OpenParen || previous == Type::Comma;
                argRoom += k.type == Type::Comma;
                break;
            case Type::End: break;
            }
            previous = k.type;
        }
        static_assert(alignof(ScriptNode) >= alignof(Link) && alignof(Link) >= alignof(ScriptNode*));
        m_block = std::make_unique_for_overwrite<std::byte[]>(nodeRoom * sizeof(ScriptNode) + linkRoom * sizeof(Link) +
                                                argRoom * sizeof(ScriptNode*));
        m_nodes = reinterpret_cast<ScriptNode*>(m_block.get());
        m_links = reinterpret_cast<Link*>(m_nodes + nodeRoom);
        m_args = reinterpret_cast<ScriptNode**>(m_links + linkRoom);
    }
    ~Tree() { std::destroy_n(m_nodes, m_nodeCount); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    ScriptNode* make() { return new (m_nodes + m_nodeCount++) ScriptNode; }

    template <qsizetype Room>
    std::span<ScriptNode* const> keep(QVarLengthArray<ScriptNode*, Room>& pending, qsizetype first)
    {
        return keep(m_args, m_argCount, pending, first);
    }

    template <qsizetype Room>
    std::span<const Link> keep(QVarLengthArray<Link, Room>& pending, qsizetype first)
    {
        return keep(m_links, m_linkCount, pending, first);
    }

private:
    std::unique_ptr<std::byte[]> m_block;
    ScriptNode* m_nodes;
    Link* m_links;
    ScriptNode** m_args;
    size_t m_nodeCount = 0;
    size_t m_linkCount = 0;
    size_t m_argCount = 0;

    // Moves the pending list from first on to the store.
    template <class T, qsizetype Room>
    static std::span<const T> keep(T* store, size_t& count, QVarLengthArray<T, Room>& pending, qsizetype first)
    {
        T* const start = store + count;
        std::uninitialized_copy(pending.begin() + first, pending.end(), start);
        count += size_t(pending.size() - first);
        pending.resize(first);
        return std::span<const T>(start, store + count);
    }
};

// How tightly each operator binds, loosest first. Not and the signs take levels of their own:
// Not reads a comparison, a sign what ^ binds.
enum Level : int {
    ImpLevel, EqvLevel, XorLevel, OrLevel, AndLevel, NotLevel, ComparisonLevel, ConcatLevel,
    AdditiveLevel, ModLevel, IntDivideLevel, MultiplicativeLevel, SignLevel, PowerLevel, ExponentLevel
};

// The level of a binary operator; -1 for any other token.
int binaryLevel(Op op)
{
    switch (op) {
    case Op::Imp: return ImpLevel;
    case Op::Eqv: return EqvLevel;
    case Op::Xor: return XorLevel;
    case Op::Or: return OrLevel;
    case Op::And: return AndLevel;
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual:
    case Op::Is: return ComparisonLevel;
    case Op::Concat: return ConcatLevel;
    case Op::Add:
    case Op::Subtract: return AdditiveLevel;
    case Op::Mod: return ModLevel;
    case Op::IntDivide: return IntDivideLevel;
    case Op::Multiply:
    case Op::Divide: return MultiplicativeLevel;
    case Op::Power: return PowerLevel;
    default: return -1;
    }
}

// A name as the engine looks it up, QString::toLower's form: ASCII folds without its table,
// and without a copy when nothing changes.
QString folded(const QString& name)
{
    bool upper = false;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return name.toLower();
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    if (!upper)
        return name;
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name)
        *out++ = c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
    return key;
}

thread_local ScriptRecentTexts<QString> recentNames; // names as written, with their keys

class Parser {
public:
    Parser(const QString& text, ScriptTokens& tokens, Tree& tree, const ScriptLimits& limits)
        : s(text), t(tokens), tree(tree), lim(limits)
    {
    }

    ScriptNode* run()
    {
        ScriptNode* root = expression();
        if (peek().type != Type::End)
            throw ScriptErrors::compile(ScriptErrors::ExpectedEndOfStatement);
        return root;
    }

private:
    const QString& s;
    ScriptTokens& t;
    Tree& tree;
    const ScriptLimits& lim;
    qsizetype pos = 0;
    int nesting = 0;
    // Lists being read, innermost last; each moves to the tree whole when it ends.
    QVarLengthArray<ScriptNode*, 16> pendingArgs;
    QVarLengthArray<Link, 16> pendingLinks;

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

    bool atSign() const
    {
        return peek().type == Type::Operator && (peek().op == Op::Subtract || peek().op == Op::Add);
    }

    ScriptNode* make(Node::Kind kind)
    {
        ScriptNode* n = tree.make();
        n->kind = kind;
        return n;
    }

    ScriptNode* finish(ScriptNode* n)
    {
        int d = 0;
        if (n->operand)
            d = std::max(d, n->operand->depth);
        for (const ScriptNode* a : n->args)
            d = std::max(d, a->depth);
        for (const auto& [op, right] : n->chain)
            d = std::max(d, right->depth);
        n->depth = d + 1;
        if (n->depth > lim.maxDepth)
            throw ScriptErrors::runtime(VbError::OutOfStackSpace);
        return n;
    }

    ScriptNode* expression()
    {
        Nest nest(*this);
        return parse(ImpLevel);
    }

    // What binds at the level or tighter: an operand with its prefixes, then chains of the
    // operators of one level each, left to right (a + b - c is one chain).
    ScriptNode* parse(int level)
    {
        ScriptNode* left = operand(level);
        for (;;) {
            const int at = binaryLevel(peek().op);
            if (at < level)
                return left;
            const qsizetype first = pendingLinks.size();
            do {
                const Op op = peek().op;
                ++pos;
                ScriptNode* right = parse(at + 1);
                pendingLinks.append(Link(op, right));
            } while (binaryLevel(peek().op) == at);
            ScriptNode* chain = make(Node::Kind::Chain);
            chain->operand = left;
            chain->chain = tree.keep(pendingLinks, first);
            left = finish(chain);
        }
    }

    // Unary minus and plus bind tighter than ^, as VBScript reads them (-2^2 is 4), and the
    // right operand of ^ may carry a sign of its own (2^-1).
    ScriptNode* operand(int level)
    {
        if (level <= NotLevel && peek().op == Op::Not)
            return negation();
        if (atSign())
            return sign();
        if (level <= SignLevel && peek().op == Op::Not)
            return negation();
        return postfix();
    }

    ScriptNode* negation()
    {
        Nest nest(*this);
        ++pos;
        return unary(Op::Not, parse(NotLevel));
    }

    ScriptNode* sign()
    {
        Nest nest(*this);
        const Op op = peek().op == Op::Subtract ? Op::Negate : Op::Identity;
        ++pos;
        return unary(op, peek().op == Op::Not ? negation() : parse(ExponentLevel));
    }

    ScriptNode* unary(Op op, ScriptNode* operand)
    {
        // A signed number literal stays a literal: comparisons treat literals apart.
        if (op == Op::Negate && operand->isLiteral() && operand->value.isNumeric() &&
            operand->value.type() != VarType::Boolean) {
            operand->value = ScriptOperators::negate(operand->value);
            return operand;
        }
        ScriptNode* n = make(Node::Kind::Unary);
        n->op = op;
        n->operand = operand;
        return finish(n);
    }

    QStringView text(const ScriptToken& word) const { return QStringView(s).mid(word.start, word.length); }

    // Members, and indices into what a call answers: Split(s, ",")(1).
    ScriptNode* postfix()
    {
        ScriptNode* n = primary();
        for (;;) {
            if (peek().type == Type::OpenParen && n->called) {
                ScriptNode* index = make(Node::Kind::Index);
                index->operand = n;
                arguments(*index);
                n = finish(index);
                continue;
            }
            if (peek().type != Type::Dot)
                return n;
            ++pos;
            if (peek().type != Type::Word)
                throw ScriptErrors::compile(ScriptErrors::ExpectedIdentifier);
            ScriptNode* member = make(Node::Kind::Member);
            const auto& [name, key] = recentNames.find(text(peek()), folded);
            member->name = name;
            member->key = key;
            member->operand = n;
            ++pos;
            arguments(*member);
            n = finish(member);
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
        const qsizetype first = pendingArgs.size();
        for (;;) {
            if (peek().type == Type::Comma || peek().type == Type::CloseParen) {
                ScriptNode* gap = literal(Variant());
                gap->omitted = true;
                pendingArgs.append(gap);
            } else {
                pendingArgs.append(expression());
            }
            if (peek().type == Type::Comma) {
                ++pos;
                continue;
            }
            if (peek().type != Type::CloseParen)
                throw ScriptErrors::compile(ScriptErrors::ExpectedCloseParen);
            ++pos;
            n.args = tree.keep(pendingArgs, first);
            return;
        }
    }

    ScriptNode* literal(Variant value)
    {
        ScriptNode* n = make(Node::Kind::Literal);
        n->value = std::move(value);
        return n;
    }

    ScriptNode* primary()
    {
        ScriptToken& tok = t[pos];
        switch (tok.type) {
        case Type::Literal:
            ++pos;
            return literal(std::move(tok.value));
        case Type::OpenParen: {
            ++pos;
            ScriptNode* inner = expression();
            if (peek().type != Type::CloseParen)
                throw ScriptErrors::compile(ScriptErrors::ExpectedCloseParen);
            ++pos;
            return inner;
        }
        case Type::Word: break;
        default: throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        }
        switch (tok.meaning) {
        case Meaning::True:
        case Meaning::False: ++pos; return literal(Variant(tok.meaning == Meaning::True));
        case Meaning::Empty: ++pos; return literal(Variant());
        case Meaning::Null: ++pos; return literal(Variant::null());
        case Meaning::Nothing: ++pos; return literal(Variant::nothing());
        case Meaning::Name:
        case Meaning::Reserved: break;
        }
        const auto& [name, key] = recentNames.find(text(tok), folded);
        if (const Variant* constant = ScriptConstants::find(key)) {
            ++pos;
            return literal(*constant);
        }
        if (tok.meaning == Meaning::Reserved)
            throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        ScriptNode* n = make(Node::Kind::Name);
        n->name = name;
        n->key = key;
        n->builtin = ScriptBuiltins::find(n->key);
        ++pos;
        arguments(*n);
        return finish(n);
    }
};

} // namespace

std::shared_ptr<const ScriptNode> ScriptParser::parse(const QString& text, const ScriptLimits& limits)
{
    if (text.size() > limits.maxTextLength)
        throw ScriptErrors::compile(ScriptErrors::CompileOutOfMemory);
    ScriptTokens tokens;
    ScriptLexer::tokenize(text, tokens);
    auto tree = std::make_shared<Tree>(tokens);
    ScriptNode* root = Parser(text, tokens, *tree, limits).run();
    return std::shared_ptr<const ScriptNode>(std::move(tree), root);
}
