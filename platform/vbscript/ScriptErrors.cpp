#include "ScriptErrors.h"

namespace {

QString compileText(qint32 number)
{
    switch (number) {
    case ScriptErrors::CompileOutOfMemory: return QStringLiteral("Out of memory");
    case ScriptErrors::SyntaxError: return QStringLiteral("Syntax error");
    case ScriptErrors::ExpectedCloseParen: return QStringLiteral("Expected ')'");
    case ScriptErrors::ExpectedIdentifier: return QStringLiteral("Expected identifier");
    case ScriptErrors::ExpectedEndOfStatement: return QStringLiteral("Expected end of statement");
    case ScriptErrors::IdentifierTooLong: return QStringLiteral("Identifier too long");
    case ScriptErrors::InvalidNumber: return QStringLiteral("Invalid number");
    case ScriptErrors::InvalidCharacter: return QStringLiteral("Invalid character");
    case ScriptErrors::UnterminatedString: return QStringLiteral("Unterminated string constant");
    default: return VbError::description(number);
    }
}

} // namespace

QString ScriptErrors::compileSource()
{
    return QStringLiteral("VBScript compilation error");
}

QString ScriptErrors::runtimeSource()
{
    return QStringLiteral("VBScript runtime error");
}

RaisedError ScriptErrors::compile(qint32 number)
{
    return RaisedError(number, compileSource(), compileText(number));
}

RaisedError ScriptErrors::runtime(qint32 number, const QString& name)
{
    QString text = VbError::description(number);
    if (!name.isEmpty())
        text += QStringLiteral(": '%1'").arg(name);
    return RaisedError(number, runtimeSource(), text);
}
