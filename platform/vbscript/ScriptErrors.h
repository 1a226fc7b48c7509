#pragma once

#include "RaisedError.h"

#include <QString>

// The engine's own error numbers and sources. Compile errors carry VBScript's compile
// numbers; run-time errors the VB runtime numbers of VbError.
namespace ScriptErrors {

constexpr qint32 CompileOutOfMemory = 1001;
constexpr qint32 SyntaxError = 1002;
constexpr qint32 ExpectedCloseParen = 1006;
constexpr qint32 ExpectedIdentifier = 1010;
constexpr qint32 ExpectedEndOfStatement = 1025;
constexpr qint32 IdentifierTooLong = 1030;
constexpr qint32 InvalidNumber = 1031;
constexpr qint32 InvalidCharacter = 1032;
constexpr qint32 UnterminatedString = 1033;

QString compileSource();
QString runtimeSource();

RaisedError compile(qint32 number);
// A runtime error with its standard text; a name is added as VBScript does: "...: 'name'".
RaisedError runtime(qint32 number, const QString& name = {});

} // namespace ScriptErrors
