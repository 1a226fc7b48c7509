#pragma once

#include <QIcon>

// The suite's icon as the program carries it, in 16, 32 and 48 pixels. The program also
// carries the sixteen background pictures ":/about_stub/resources/Background101.jpg" to
// "...116.jpg" for whoever reads them; nothing here uses them.
namespace SuiteResources {

QIcon suiteIcon();

} // namespace SuiteResources
