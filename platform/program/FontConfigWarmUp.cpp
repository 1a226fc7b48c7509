#include "FontConfigWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>

#include <fontconfig/fontconfig.h>

namespace {

// What FcInit makes current, less its parse of every sample configuration of the system (the
// files a user may link into conf.d): it reads them only so that fc-conflist can list them,
// some 40% of its work. Any other outcome is left to FcInit, with its fallbacks and warnings.
void loadConfiguration()
{
    // From 2.14 on, a configuration made current takes its own reference.
    if (FcGetVersion() < 21400) {
        FcInit();
        return;
    }
    FcConfig* config = FcConfigCreate();
    FcStrList* cacheDirs = nullptr;
    const bool loaded = config && FcConfigParseAndLoad(config, nullptr, FcTrue)
                        && (cacheDirs = FcConfigGetCacheDirs(config)) && FcStrListNext(cacheDirs)
                        && FcConfigBuildFonts(config);
    if (cacheDirs)
        FcStrListDone(cacheDirs);
    const bool current = loaded && FcConfigSetCurrent(config);
    if (config)
        FcConfigDestroy(config);
    if (!current)
        FcInit();
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp() : m_thread(loadConfiguration) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_alongside.joinable())
        m_alongside.join();
}

void FontConfigWarmUp::lookUp(QStringList families, std::function<void()> alongside)
{
    wait();
    if (alongside)
        m_alongside = std::thread(std::move(alongside));
    m_thread = std::thread([families = std::move(families)] {
        QFontDatabase::families();
        // A memory surface: the thread touches no screen.
        const QImage surface(1, 1, QImage::Format_RGB32);
        for (const QString& family : families)
            QFontMetrics(QFont(family), &surface).height();
    });
}
