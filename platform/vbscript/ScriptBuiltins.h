#pragma once

#include "ScriptLimits.h"
#include "Variant.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// What a built-in function may use of its engine.
struct ScriptCallContext {
    const ScriptLimits& limits;
    const std::function<QDateTime()>& clock; // the local date and time for Date, Time, Now and Timer
    quint32& randomSeed; // Rnd's 24-bit state, one per engine
};

// The arguments of one call, evaluated into the caller's own storage. A position left out
// (f(1, , 2)) reads as Empty and is not given, so the function takes its default.
class ScriptArgs {
public:
    ScriptArgs(const Variant* data, qsizetype count, const bool* omitted = nullptr)
        : m_data(data), m_count(count), m_omitted(omitted)
    {
    }
    // The caller's own temporaries, which a function may take (see takeText).
    ScriptArgs(Variant* data, qsizetype count, const bool* omitted)
        : m_data(data), m_count(count), m_omitted(omitted), m_owned(data)
    {
    }
    const Variant& operator[](qsizetype i) const { return m_data[i]; }
    qsizetype size() const { return m_count; }
    bool given(qsizetype i) const { return i < m_count && !(m_omitted && m_omitted[i]); }
    const Variant* begin() const { return m_data; }
    const Variant* end() const { return m_data + m_count; }
    // The text of argument i as textArg reads it, taken out of the caller's own storage (it
    // reads as Empty after), so a function may cut it in place when nothing else shares it.
    QString takeText(qsizetype i) const;

private:
    const Variant* m_data;
    qsizetype m_count;
    const bool* m_omitted;
    Variant* m_owned = nullptr;
};

struct ScriptBuiltin {
    using Function = Variant (*)(const ScriptArgs& args, const ScriptCallContext& context);
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    Function call = nullptr;
};

// The VBScript functions the engine offers, found by their folded name. Names that would
// reach outside the engine (CreateObject, GetObject, Eval, Execute, ...) are listed too and
// refuse with 70, whatever their arguments.
class ScriptBuiltins {
public:
    static const ScriptBuiltin* find(const QString& foldedName);
    static QStringList names();

    using Table = QHash<QString, ScriptBuiltin>;

private:
    static const Table& table();
};

// The sets of functions, one per source file, and the checks they share.
namespace ScriptFunctionSets {
void addConversionAndMath(ScriptBuiltins::Table& table);
void addText(ScriptBuiltins::Table& table);
void addDate(ScriptBuiltins::Table& table);
void addArrays(ScriptBuiltins::Table& table);

void add(ScriptBuiltins::Table& table, const char* name, int minArgs, int maxArgs, ScriptBuiltin::Function f);

[[noreturn]] void invalidCall(); // 5
qint32 longArg(const Variant& v); // Null: 94
QString textArg(const Variant& v); // Null: 94
bool boolArg(const Variant& v); // Null: 94
bool anyNull(const ScriptArgs& args);
// The compare argument at index: 0 binary (also when left out), 1 text; anything else 5.
Qt::CaseSensitivity compareMode(const ScriptArgs& args, int index);
// 14 for a string the limits do not allow, before it is built.
void checkLength(qint64 length, const ScriptCallContext& context);
// a(i): 13 for no array, 9 for an index outside it or other than one index.
Variant element(const Variant& array, const ScriptArgs& indices);
// UCase and LCase: every character to one character, so the text keeps its length.
QString changedCase(const QString& text, bool upper);
} // namespace ScriptFunctionSets
