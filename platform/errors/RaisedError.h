#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The run-time error numbers the platform raises, as the VB runtime numbers them.
namespace VbError {
constexpr qint32 InvalidProcedureCall = 5;
constexpr qint32 Overflow = 6;
constexpr qint32 OutOfMemory = 7;
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 DivisionByZero = 11;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 OutOfStringSpace = 14;
constexpr qint32 OutOfStackSpace = 28;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 ObjectVariableNotSet = 91;
constexpr qint32 InvalidUseOfNull = 94;
constexpr qint32 ObjectRequired = 424;
constexpr qint32 ObjectDoesNotSupport = 438;
constexpr qint32 WrongNumberOfArguments = 450;
constexpr qint32 KeyAlreadyExists = 457;

// The standard text of a runtime number; empty for numbers outside the list.
QString description(qint32 number);
}

// An interface error: 0x80040000 + n, as the signed 32-bit value COM callers see.
constexpr qint32 interfaceError(qint32 n)
{
    return static_cast<qint32>(0x80040000u + static_cast<quint32>(n));
}

// A raised error: what a failing member hands its caller instead of a result.
class RaisedError : public std::exception {
public:
    RaisedError(qint32 number, QString source, QString description = {});

    // A runtime error with its standard description.
    static RaisedError vb(qint32 number, const QString& source = {});

    // The error in flight inside a catch block, whatever was thrown: RaisedError as it is,
    // std::bad_alloc as out of memory, anything else as an invalid procedure call.
    static RaisedError current(const QString& fallbackSource = {});

    qint32 number;
    QString source;
    QString description;

    const char* what() const noexcept override;

private:
    QByteArray m_what;
};
