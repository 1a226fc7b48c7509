#include "DeviceText.h"

#include <QRegularExpression>

bool DeviceText::isSendable(const QString& text)
{
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x09\\x0b\\x0c\\x0e-\\x1f]"));
    return !text.isEmpty() && !text.contains(control);
}
