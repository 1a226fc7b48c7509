#pragma once

#include <QIcon>

// The suite's icon as the program carries it, in the sizes of a desktop theme from 16 to
// 256 pixels (installed as the icon of every program's desktop entry too). The program
// also carries the sixteen background pictures ":/about_stub/resources/Background101.jpg"
// to "...116.jpg" for whoever reads them; nothing here uses them.
namespace SuiteResources {

QIcon suiteIcon();

} // namespace SuiteResources
