#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A JSON object whose members are all texts or whole numbers, read without any library: a
// class record as the automation layer writes it. Anything else in the text (nested values,
// fractions, true, false, null) makes it unreadable here.
class FlatJsonObject {
public:
    // Nothing unless the whole text is one such object. Texts come out in UTF-8.
    static std::optional<FlatJsonObject> parse(std::string_view json);

    // The member's value; nothing when it is missing or of the other kind. Of a repeated
    // name, the last one counts.
    const std::string* text(std::string_view name) const;
    std::optional<long long> integer(std::string_view name) const;

private:
    using Value = std::variant<std::string, long long>;
    const Value* find(std::string_view name) const;

    std::vector<std::pair<std::string, Value>> m_members;
};
