#include "ScriptLexer.h"

#include "DateText.h"
#include "RegionalSettings.h"
#include "ScriptErrors.h"
#include "ScriptRecentTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

using Type = ScriptToken::Type;
using Meaning = ScriptToken::Meaning;
using Op = ScriptNode::Op;

constexpr qsizetype maxIdentifierLength = 255;

struct Keyword {
    std::string_view word;
    Meaning meaning;
    Op op;
};

// The words an expression gives a meaning of its own, sorted: literals, operators, and the
// words of VBScript statements, which have no place in an expression.
constexpr Keyword keywords[] = {
    {"and", Meaning::Reserved, Op::And},   {"call", Meaning::Reserved, Op::None},
    {"case", Meaning::Reserved, Op::None}, {"class", Meaning::Reserved, Op::None},
    {"const", Meaning::Reserved, Op::None}, {"dim", Meaning::Reserved, Op::None},
    {"do", Meaning::Reserved, Op::None},   {"each", Meaning::Reserved, Op::None},
    {"else", Meaning::Reserved, Op::None}, {"elseif", Meaning::Reserved, Op::None},
    {"empty", Meaning::Empty, Op::None},   {"end", Meaning::Reserved, Op::None},
    {"eqv", Meaning::Reserved, Op::Eqv},   {"erase", Meaning::Reserved, Op::None},
    {"error", Meaning::Reserved, Op::None}, {"exit", Meaning::Reserved, Op::None},
    {"explicit", Meaning::Reserved, Op::None}, {"false", Meaning::False, Op::None},
    {"for", Meaning::Reserved, Op::None},  {"function", Meaning::Reserved, Op::None},
    {"get", Meaning::Reserved, Op::None},  {"goto", Meaning::Reserved, Op::None},
    {"if", Meaning::Reserved, Op::None},   {"imp", Meaning::Reserved, Op::Imp},
    {"in", Meaning::Reserved, Op::None},   {"is", Meaning::Reserved, Op::Is},
    {"let", Meaning::Reserved, Op::None},  {"loop", Meaning::Reserved, Op::None},
    {"me", Meaning::Reserved, Op::None},   {"mod", Meaning::Reserved, Op::Mod},
    {"new", Meaning::Reserved, Op::None},  {"next", Meaning::Reserved, Op::None},
    {"not", Meaning::Reserved, Op::Not},   {"nothing", Meaning::Nothing, Op::None},
    {"null", Meaning::Null, Op::None},     {"on", Meaning::Reserved, Op::None},
    {"option", Meaning::Reserved, Op::None}, {"or", Meaning::Reserved, Op::Or},
    {"preserve", Meaning::Reserved, Op::None}, {"private", Meaning::Reserved, Op::None},
    {"property", Meaning::Reserved, Op::None}, {"public", Meaning::Reserved, Op::None},
    {"randomize", Meaning::Reserved, Op::None}, {"redim", Meaning::Reserved, Op::None},
    {"rem", Meaning::Reserved, Op::None},  {"resume", Meaning::Reserved, Op::None},
    {"select", Meaning::Reserved, Op::None}, {"set", Meaning::Reserved, Op::None},
    {"step", Meaning::Reserved, Op::None}, {"stop", Meaning::Reserved, Op::None},
    {"sub", Meaning::Reserved, Op::None},  {"then", Meaning::Reserved, Op::None},
    {"to", Meaning::Reserved, Op::None},   {"true", Meaning::True, Op::None},
    {"until", Meaning::Reserved, Op::None}, {"wend", Meaning::Reserved, Op::None},
    {"while", Meaning::Reserved, Op::None}, {"with", Meaning::Reserved, Op::None},
    {"xor", Meaning::Reserved, Op::Xor},
};
constexpr qsizetype longestKeyword = 9;

// A word of up to nine ASCII characters as one number, seven bits a character, the first
// highest: numbers sort as the words do.
constexpr quint64 packed(std::string_view word)
{
    quint64 v = 0;
    for (size_t k = 0; k < size_t(longestKeyword); ++k)
        v = v << 7 | (k < word.size() ? quint64(word[k]) : 0);
    return v;
}

constexpr auto packedKeywords = [] {
    std::array<quint64, std::size(keywords)> out{};
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = packed(keywords[k].word);
    return out;
}();
static_assert(std::is_sorted(packedKeywords.begin(), packedKeywords.end()));

// The keyword a word is, its ASCII letters compared without case; nullptr for a name.
const Keyword* keyword(QStringView word)
{
    if (word.size() > longestKeyword)
        return nullptr;
    quint64 v = 0;
    for (const QChar ch : word) {
        const char16_t c = ch.unicode();
        if (c >= 0x80)
            return nullptr;
        v = v << 7 | (c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    v <<= 7 * (longestKeyword - word.size());
    const auto it = std::lower_bound(packedKeywords.begin(), packedKeywords.end(), v);
    return it != packedKeywords.end() && *it == v ? &keywords[it - packedKeywords.begin()] : nullptr;
}

// The operator a word beyond ASCII spells under Unicode case folding (as "iſ" spells Is).
Op foldedOperator(QStringView word)
{
    for (const Keyword& k : keywords)
        if (k.op != Op::None &&
            word.compare(QLatin1String(k.word.data(), qsizetype(k.word.size())), Qt::CaseInsensitive) == 0)
            return k.op;
    return Op::None;
}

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

// A character of a word after its first letter, ASCII without a table look-up.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.isLetterOrNumber();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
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

// A number's characters (all ASCII) as a double: from_chars rounds as QString::toDouble does
// and needs no copy; out of range, and for texts longer than any usual number, Qt decides.
double numberValue(QStringView text)
{
    char digits[64];
    if (text.size() <= qsizetype(sizeof digits)) {
        for (qsizetype k = 0; k < text.size(); ++k)
            digits[k] = char(text[k].unicode());
        double value = 0;
        const auto [end, error] = std::from_chars(digits, digits + text.size(), value);
        if (error == std::errc() && end == digits + text.size())
            return value;
    }
    return text.toDouble();
}

// String literals read lately with their values; long ones are rare and not kept.
constexpr qsizetype maxRecentLiteral = 64;
thread_local ScriptRecentTexts<Variant> recentLiterals;

// Date literals are written in the English form whatever the user's locale.
const RegionalSettings& literalDateSettings()
{
    static const RegionalSettings settings = RegionalSettings::english();
    return settings;
}

class Lexer {
public:
    explicit Lexer(const QString& text) : s(text) {}

    // Each token is read into its place in the list.
    void run(ScriptTokens& tokens)
    {
        tokens.reserve(s.size() / 3 + 4); // roughly one token per three characters
        do {
            const ScriptToken* previous = tokens.isEmpty() ? nullptr : &tokens.back();
            const bool afterOperand =
                previous && (previous->type == Type::Word || previous->type == Type::CloseParen);
            t = &tokens.emplace_back();
            next(afterOperand);
        } while (t->type != Type::End);
    }

private:
    const QStringView s; // a view, so its characters and size are not read again through the string
    qsizetype i = 0;
    ScriptToken* t = nullptr; // the token being read

    QChar at(qsizetype k) const { return k < s.size() ? s[k] : QChar(); }

    void make(Type type) { t->type = type; }

    void op(Op o)
    {
        t->type = Type::Operator;
        t->op = o;
    }

    void literal(Variant v)
    {
        t->type = Type::Literal;
        t->value = std::move(v);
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

    void endOfText()
    {
        for (; i < s.size(); ++i)
            if (!isBlank(s[i]) && !isLineBreak(s[i]))
                throw ScriptErrors::compile(ScriptErrors::ExpectedEndOfStatement);
        return make(Type::End);
    }

    void next(bool afterOperand)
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

    void number()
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
        const double value = numberValue(s.mid(start, i - start));
        if (!std::isfinite(value))
            throw ScriptErrors::compile(ScriptErrors::InvalidNumber);
        if (!real && value <= 32767.0)
            return literal(Variant(static_cast<qint16>(value)));
        if (!real && value <= 2147483647.0)
            return literal(Variant(static_cast<qint32>(value)));
        return literal(Variant(value));
    }

    // &H and &O: 16 bits when they fit, else 32 bits, both signed, as VBScript reads them;
    // a trailing & reads the digits as 32 bits, so &H8000& is 32768 where &H8000 is -32768,
    // and the value is an Integer still when it fits one (&HFF&, &HFFFFFFFF& = -1).
    void radixNumber(int radix)
    {
        i += 2;
        quint64 value = 0;
        for (int d; (d = digitValue(at(i), radix)) >= 0; ++i) {
            value = value * radix + d;
            if (value > 0xFFFFFFFFull)
                throw ScriptErrors::compile(ScriptErrors::InvalidNumber);
        }
        const bool long32 = at(i) == QLatin1Char('&');
        if (long32)
            ++i;
        if (value <= 0xFFFF && !long32)
            return literal(Variant(static_cast<qint16>(static_cast<quint16>(value))));
        const qint32 wide = static_cast<qint32>(static_cast<quint32>(value));
        if (long32 && wide >= -32768 && wide <= 32767)
            return literal(Variant(static_cast<qint16>(wide)));
        return literal(Variant(wide));
    }

    // A word keeps its place in the text: the parser copies the names it keeps. Its meaning
    // goes by its lower-case form, its operator by case folding, as the two differ beyond ASCII.
    void word()
    {
        const qsizetype start = i;
        bool ascii = true;
        for (; i < s.size() && isWordCharacter(s[i]); ++i)
            ascii = ascii && s[i].unicode() < 0x80;
        if (i - start > maxIdentifierLength)
            throw ScriptErrors::compile(ScriptErrors::IdentifierTooLong);
        make(Type::Word);
        t->start = qint32(start);
        t->length = qint32(i - start);
        const QStringView text = s.mid(start, i - start);
        if (ascii) {
            if (const Keyword* k = keyword(text)) {
                t->meaning = k->meaning;
                t->op = k->op;
            }
        } else {
            if (const Keyword* k = keyword(text.toString().toLower()))
                t->meaning = k->meaning;
            t->op = foldedOperator(text);
        }
    }

    void string()
    {
        const qsizetype first = i + 1;
        bool doubled = false;
        for (++i;; ++i) {
            if (i >= s.size() || isLineBreak(s[i]))
                throw ScriptErrors::compile(ScriptErrors::UnterminatedString);
            if (s[i] == QLatin1Char('"')) {
                if (at(i + 1) != QLatin1Char('"'))
                    break;
                doubled = true;
                ++i;
            }
        }
        const QStringView body = s.mid(first, i - first);
        ++i;
        if (body.isEmpty())
            return literal(Variant(QString()));
        if (!doubled && body.size() <= maxRecentLiteral)
            return literal(recentLiterals.find(body, [](const QString& text) { return Variant(text); }).second);
        if (!doubled)
            return literal(Variant(body.toString()));
        QString out;
        out.reserve(body.size());
        for (qsizetype k = 0; k < body.size(); ++k) {
            out.append(body[k]);
            if (body[k] == QLatin1Char('"'))
                ++k; // the second of a doubled quote
        }
        return literal(Variant(out));
    }

    void date()
    {
        const qsizetype close = s.indexOf(QLatin1Char('#'), i + 1);
        const QString body = close < 0 ? QString() : s.mid(i + 1, close - i - 1).toString();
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

void ScriptLexer::tokenize(const QString& text, ScriptTokens& tokens)
{
    Lexer(text).run(tokens);
}
