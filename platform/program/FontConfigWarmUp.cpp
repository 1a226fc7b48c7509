#include "FontConfigWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>

#include <fontconfig/fontconfig.h>

FontConfigWarmUp::FontConfigWarmUp() : m_thread([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FontConfigWarmUp::lookUp(QStringList families)
{
    wait();
    m_thread = std::thread([families = std::move(families)] {
        QFontDatabase::families();
        // A memory surface: the thread touches no screen.
        const QImage surface(1, 1, QImage::Format_RGB32);
        for (const QString& family : families)
            QFontMetrics(QFont(family), &surface).height();
    });
}
