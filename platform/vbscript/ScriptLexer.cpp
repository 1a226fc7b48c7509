#include "ScriptLexer.h"

#include "DateText.h"
#include "RegionalSettings.h"
#include "ScriptErrors.h"

#include <cmath>

namespace {

using Type = ScriptToken::Type;
using Op = ScriptNode::Op;

constexpr qsizetype maxIdentifierLength = 255;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c, int radix)
{
    int v = -1;
    if (isDigit(c))
        v = c.unicode() - '0';
    else if (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
        v = c.toLower().unicode() - 'a' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// Date literals are written in the English form whatever the user's locale.
const RegionalSettings& literalDateSettings()
{
    static const RegionalSettings settings = RegionalSettings::english();
    return settings;
}

class Lexer {
public:
    explicit Lexer(const QString& text) : s(text) {}

    std::vector<ScriptToken> run()
    {
        std::vector<ScriptToken> tokens;
        tokens.reserve(size_t(s.size() / 3 + 4)); // roughly one token per three characters
        for (;;) {
            ScriptToken t = next(tokens.empty() ? nullptr : &tokens.back());
            const bool end = t.type == Type::End;
            tokens.push_back(std::move(t));
            if (end)
                return tokens;
        }
    }

private:
    const QString& s;
    qsizetype i = 0;

    QChar at(qsizetype k) const { return k < s.size() ? s[k] : QChar(); }

    static ScriptToken make(Type type)
    {
        ScriptToken t;
        t.type = type;
        return t;
    }

    static ScriptToken op(Op o)
    {
        ScriptToken t = make(Type::Operator);
        t.op = o;
        return t;
    }

    static ScriptToken literal(Variant v)
    {
        ScriptToken t = make(Type::Literal);
        t.value = std::move(v);
        return t;
    }

    // " _" and the line break after it (blanks allowed between) read as one blank.
    bool skipContinuation()
    {
        qsizetype k = i + 1;
        while (k < s.size() && isBlank(s[k]))
            ++k;
        if (k >= s.size() || !isLineBreak(s[k]))
            return false;
        if (s[k] == QLatin1Char('\r') && at(k + 1) == QLatin1Char('\n'))
            ++k;
        i = k + 1;
        return true;
    }

    ScriptToken endOfText()
    {
        for (; i < s.size(); ++i)
            if (!isBlank(s[i]) && !isLineBreak(s[i]))
                throw ScriptErrors::compile(ScriptErrors::ExpectedEndOfStatement);
        return make(Type::End);
    }

    ScriptToken next(const ScriptToken* previous)
    {
        for (;;) {
            while (i < s.size() && isBlank(s[i]))
                ++i;
            if (i < s.size() && s[i] == QLatin1Char('_') && (i == 0 || isBlank(s[i - 1])) && skipContinuation())
                continue;
            break;
        }
        if (i >= s.size())
            return make(Type::End);
        const QChar c = s[i];
        if (isLineBreak(c))
            return endOfText();
        const bool afterOperand = previous && (previous->type == Type::Word || previous->type == Type::CloseParen);
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(i + 1)) && !afterOperand))
            return number();
        if (c.isLetter())
            return word();
        switch (c.unicode()) {
        case '"': return string();
        case '#': return date();
        case '&': {
            const QChar kind = at(i + 1).toUpper();
            if (kind == QLatin1Char('H') && digitValue(at(i + 2), 16) >= 0)
                return radixNumber(16);
            if (kind == QLatin1Char('O') && digitValue(at(i + 2), 8) >= 0)
                return radixNumber(8);
            ++i;
            return op(Op::Concat);
        }
        case '(': ++i; return make(Type::OpenParen);
        case ')': ++i; return make(Type::CloseParen);
        case ',': ++i; return make(Type::Comma);
        case '.': ++i; return make(Type::Dot);
        case '^': ++i; return op(Op::Power);
        case '*': ++i; return op(Op::Multiply);
        case '/': ++i; return op(Op::Divide);
        case '\\': ++i; return op(Op::IntDivide);
        case '+': ++i; return op(Op::Add);
        case '-': ++i; return op(Op::Subtract);
        case '=': ++i; return op(Op::Equal);
        case '<':
            ++i;
            if (at(i) == QLatin1Char('=')) { ++i; return op(Op::LessEqual); }
            if (at(i) == QLatin1Char('>')) { ++i; return op(Op::NotEqual); }
            return op(Op::Less);
        case '>':
            ++i;
            if (at(i) == QLatin1Char('=')) { ++i; return op(Op::GreaterEqual); }
            return op(Op::Greater);
        default: throw ScriptErrors::compile(ScriptErrors::InvalidCharacter);
        }
    }

    ScriptToken number()
    {
        const qsizetype start = i;
        bool real = false;
        while (isDigit(at(i)))
            ++i;
        if (at(i) == QLatin1Char('.')) {
            real = true;
            ++i;
            while (isDigit(at(i)))
                ++i;
        }
        if (at(i).toUpper() == QLatin1Char('E')) {
            real = true;
            ++i;
            if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
                ++i;
            if (!isDigit(at(i)))
                throw ScriptErrors::compile(ScriptErrors::InvalidNumber);
            while (isDigit(at(i)))
                ++i;
        }
        const QString text = s.mid(start, i - start);
        const double value = text.toDouble();
        if (!std::isfinite(value))
            throw ScriptErrors::compile(ScriptErrors::InvalidNumber);
        if (!real && value <= 32767.0)
            return literal(Variant(static_cast<qint16>(value)));
        if (!real && value <= 2147483647.0)
            return literal(Variant(static_cast<qint32>(value)));
        return literal(Variant(value));
    }

    // &H and &O: 16 bits when they fit, else 32 bits, both signed, as VBScript reads them.
    ScriptToken radixNumber(int radix)
    {
        i += 2;
        quint64 value = 0;
        for (int d; (d = digitValue(at(i), radix)) >= 0; ++i) {
            value = value * radix + d;
            if (value > 0xFFFFFFFFull)
                throw ScriptErrors::compile(ScriptErrors::InvalidNumber);
        }
        if (value <= 0xFFFF)
            return literal(Variant(static_cast<qint16>(static_cast<quint16>(value))));
        return literal(Variant(static_cast<qint32>(static_cast<quint32>(value))));
    }

    ScriptToken word()
    {
        const qsizetype start = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
            ++i;
        if (i - start > maxIdentifierLength)
            throw ScriptErrors::compile(ScriptErrors::IdentifierTooLong);
        ScriptToken t = make(Type::Word);
        t.text = s.mid(start, i - start);
        return t;
    }

    ScriptToken string()
    {
        QString out;
        for (++i;; ++i) {
            if (i >= s.size() || isLineBreak(s[i]))
                throw ScriptErrors::compile(ScriptErrors::UnterminatedString);
            if (s[i] == QLatin1Char('"')) {
                if (at(i + 1) != QLatin1Char('"'))
                    break;
                ++i;
            }
            out.append(s[i]);
        }
        ++i;
        return literal(Variant(out));
    }

    ScriptToken date()
    {
        const qsizetype close = s.indexOf(QLatin1Char('#'), i + 1);
        const QString body = close < 0 ? QString() : s.mid(i + 1, close - i - 1);
        if (close < 0 || body.contains(QLatin1Char('\n')) || body.contains(QLatin1Char('\r')))
            throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        const auto ole = DateText::parse(body, literalDateSettings());
        if (!ole)
            throw ScriptErrors::compile(ScriptErrors::SyntaxError);
        i = close + 1;
        return literal(Variant::fromDate(*ole));
    }
};

} // namespace

std::vector<ScriptToken> ScriptLexer::tokenize(const QString& text)
{
    return Lexer(text).run();
}
