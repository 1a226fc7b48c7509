#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The pieces of Format: one section of a user pattern rendered for one kind of value.
namespace ScriptPatterns {

enum class Kind { Number, Date, Text };

// The sections between unquoted, unescaped ";".
QStringList sections(const QString& pattern);
// Digit placeholders make a number pattern, "@" and "&" a text pattern, date letters a
// date pattern; a section of literals alone counts as a number pattern.
Kind classify(const QString& section);

// The absolute value rendered by the section; a "-" in front when negativeSign is set and
// the rendered number is not zero.
QString number(double value, const QString& section, bool negativeSign);
// A number section compiled once, for callers that keep it and skip the lookup by text.
struct NumberLayout;
std::shared_ptr<const NumberLayout> compileNumber(const QString& section);
QString number(double value, const NumberLayout& layout, bool negativeSign);
QString date(double ole, const QString& section, int firstDay, int firstWeek);
QString text(const QString& value, const QString& section);
// The literal characters of a section, quotes and escapes resolved.
QString literals(const QString& section);

} // namespace ScriptPatterns
