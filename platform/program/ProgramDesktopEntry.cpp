#include "ProgramDesktopEntry.h"

#include <QGuiApplication>

void ProgramDesktopEntry::setFileName(const QString& name)
{
    QGuiApplication::setDesktopFileName(name);
}
