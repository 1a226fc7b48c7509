#include "AboutBox.h"

#include "Notifier.h"

QString AboutBox::title()
{
    return QStringLiteral("Verno");
}

QString AboutBox::text()
{
    return QStringLiteral("VERNO point-of-sale suite\r\n"
                          "Copyright \u00A9 2011 VERNO. All rights reserved.\r\n"
                          "This program is protected by copyright law and international treaties.");
}

void AboutBox::show()
{
    Notifier::current().message(text(), Notifier::Icon::Information, title());
}
