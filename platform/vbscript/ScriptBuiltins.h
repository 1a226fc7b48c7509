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
    const std::function<QDateTime()>& clock; // the local date and time for Date, Time and Now
};

struct ScriptBuiltin {
    using Function = Variant (*)(const VariantList& args, const ScriptCallContext& context);
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    Function call = nullptr;
};

// The VBScript functions the engine offers, found by their folded name. Names that would
// reach outside the engine (CreateObject, GetObject, Eval, Execute, ...) are listed too and
// refuse with 70, so a template text cannot reach them through a host object either.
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

[[noreturn]] void invalidCall(); // 5
qint32 longArg(const Variant& v); // Null: 94
QString textArg(const Variant& v); // Null: 94
bool anyNull(const VariantList& args);
// 14 for a string the limits do not allow, before it is built.
void checkLength(qint64 length, const ScriptCallContext& context);
} // namespace ScriptFunctionSets
