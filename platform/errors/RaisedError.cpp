#include "RaisedError.h"

#include <new>

QString VbError::description(qint32 number)
{
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case OutOfMemory: return QStringLiteral("Out of memory");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case DivisionByZero: return QStringLiteral("Division by zero");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case OutOfStringSpace: return QStringLiteral("Out of string space");
    case OutOfStackSpace: return QStringLiteral("Out of stack space");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case ObjectVariableNotSet: return QStringLiteral("Object variable not set");
    case InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case ObjectRequired: return QStringLiteral("Object required");
    case ObjectDoesNotSupport: return QStringLiteral("Object doesn't support this property or method");
    case WrongNumberOfArguments: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case KeyAlreadyExists: return QStringLiteral("This key is already associated with an element of this collection");
    default: return {};
    }
}

RaisedError::RaisedError(qint32 number_, QString source_, QString description_)
    : number(number_), source(std::move(source_)), description(std::move(description_))
{
    m_what = QStringLiteral("error %1 (%2): %3").arg(number).arg(source, description).toUtf8();
}

RaisedError RaisedError::vb(qint32 number, const QString& source)
{
    return RaisedError(number, source, VbError::description(number));
}

RaisedError RaisedError::current(const QString& fallbackSource)
{
    try {
        throw;
    } catch (const RaisedError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return vb(VbError::OutOfMemory, fallbackSource);
    } catch (const std::exception& e) {
        return RaisedError(VbError::InvalidProcedureCall, fallbackSource, QString::fromUtf8(e.what()));
    } catch (...) {
        return vb(VbError::InvalidProcedureCall, fallbackSource);
    }
}

const char* RaisedError::what() const noexcept
{
    return m_what.constData();
}
