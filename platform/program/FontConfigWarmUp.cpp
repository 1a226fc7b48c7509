#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

// fontconfig makes its configuration once for every thread that asks at the same time.
FontConfigWarmUp::FontConfigWarmUp() : m_thread([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    m_thread.join();
}
