#include "FlatJsonObject.h"

#include <charconv>

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool atEnd()
    {
        skipBlanks();
        return m_at == m_text.size();
    }

    bool take(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool peek(char c)
    {
        skipBlanks();
        return m_at < m_text.size() && m_text[m_at] == c;
    }

    std::optional<std::string> text()
    {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at == m_text.size())
                return std::nullopt;
            switch (const char e = m_text[m_at++]) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (!escapedCharacter(out))
                    return std::nullopt;
                break;
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<long long> integer()
    {
        skipBlanks();
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        const std::size_t digits = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        // JSON has no leading zeros; a fraction or an exponent is no whole number here.
        if (m_at == digits || (m_text[digits] == '0' && m_at - digits > 1)
            || (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E')))
            return std::nullopt;
        long long value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_at, value);
        if (error != std::errc())
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size()
               && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    std::optional<unsigned> hexQuad()
    {
        if (m_text.size() - m_at < 4)
            return std::nullopt;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return std::nullopt;
        m_at += 4;
        return value;
    }

    // After "\u": one character, or a surrogate pair written as two escapes.
    bool escapedCharacter(std::string& out)
    {
        std::optional<unsigned> code = hexQuad();
        if (!code || (*code >= 0xDC00 && *code < 0xE000))
            return false;
        if (*code >= 0xD800 && *code < 0xDC00) {
            if (m_text.substr(m_at, 2) != "\\u")
                return false;
            m_at += 2;
            const std::optional<unsigned> low = hexQuad();
            if (!low || *low < 0xDC00 || *low >= 0xE000)
                return false;
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        appendUtf8(out, *code);
        return true;
    }

    static void appendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

std::optional<FlatJsonObject> FlatJsonObject::parse(std::string_view json)
{
    Reader in(json);
    FlatJsonObject object;
    if (!in.take('{'))
        return std::nullopt;
    if (!in.take('}')) {
        do {
            std::optional<std::string> name = in.text();
            if (!name || !in.take(':'))
                return std::nullopt;
            if (in.peek('"')) {
                std::optional<std::string> value = in.text();
                if (!value)
                    return std::nullopt;
                object.m_members.emplace_back(std::move(*name), std::move(*value));
            } else {
                const std::optional<long long> value = in.integer();
                if (!value)
                    return std::nullopt;
                object.m_members.emplace_back(std::move(*name), *value);
            }
        } while (in.take(','));
        if (!in.take('}'))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return object;
}

const FlatJsonObject::Value* FlatJsonObject::find(std::string_view name) const
{
    for (auto member = m_members.rbegin(); member != m_members.rend(); ++member) {
        if (member->first == name)
            return &member->second;
    }
    return nullptr;
}

const std::string* FlatJsonObject::text(std::string_view name) const
{
    const Value* value = find(name);
    return value ? std::get_if<std::string>(value) : nullptr;
}

std::optional<long long> FlatJsonObject::integer(std::string_view name) const
{
    const Value* value = find(name);
    if (const long long* number = value ? std::get_if<long long>(value) : nullptr)
        return *number;
    return std::nullopt;
}
