#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>

QString ProgramIdentity::suiteVersion()
{
    return QStringLiteral(SUITE_VERSION);
}

void ProgramIdentity::apply() const
{
    QCoreApplication::setOrganizationName(QStringLiteral("Verno"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("verno.example"));
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(suiteVersion());
    QGuiApplication::setDesktopFileName(desktopFileName);
}
