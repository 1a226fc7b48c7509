#include "ProgramIdentity.h"

#include <QCoreApplication>

QString ProgramIdentity::suiteVersion()
{
    return QStringLiteral(SUITE_VERSION);
}

void ProgramIdentity::applyNames() const
{
    QCoreApplication::setOrganizationName(QStringLiteral("Verno"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("verno.example"));
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(suiteVersion());
}
