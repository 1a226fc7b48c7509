#include "DialNumber.h"

#include <QRegularExpression>

std::optional<QString> DialNumber::of(const QString& phone)
{
    static const QRegularExpression separators(QStringLiteral("[\\s()/.\\-]"));
    static const QRegularExpression rule(QStringLiteral("^\\+?[0-9]{1,20}$"));
    QString number = QString(phone).remove(separators);
    if (!rule.match(number).hasMatch())
        return std::nullopt;
    return number;
}
