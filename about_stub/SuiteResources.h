#pragma once

#include <QIcon>

// The suite's icon as the program carries it, in the sizes of a desktop theme from 16 to
// 256 pixels (installed as the icon of every program's desktop entry too). The program
// also carries the sixteen background pictures ":/about_stub/resources/Background101.jpg"
// to "...116.jpg" for whoever reads them; nothing here uses them.
namespace SuiteResources {

QIcon suiteIcon();

// The icon a program's windows and tray show: the installed theme icon "verno-suite" (the
// one its desktop entry names), else the carried one, as for a program run from its build.
QIcon windowIcon();

} // namespace SuiteResources
