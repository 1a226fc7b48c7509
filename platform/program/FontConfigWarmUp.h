#pragma once

#include <QStringList>

#include <functional>
#include <thread>

// Reads the font configuration on a thread of its own while the program sets up. The first
// use of fontconfig parses every configuration file of the system (the larger part of a
// font database's start), which the program's first text measure would otherwise wait
// for; Qt's font database then finds it read. Made before the application object (and
// before anything asks fontconfig: the configuration it reads becomes the current one),
// ended before it goes.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    // Returns once the configuration is read (or the families looked up). Called before the
    // first text is measured: fontconfig would read it a second time for a thread that asks
    // while it is being read.
    void wait();
    // Once the application object is made: waits as wait() does, then, on the thread while the
    // program goes on, looks these families up, and runs alongside (when given) on a second
    // thread meanwhile, which wait() ends as well. Qt's font list and
    // each family's fallback fonts for Latin text serve every thread, so the window's first
    // texts find them made (each thread still loads its own fonts, and a text of another
    // script finds its fallbacks then).
    void lookUp(QStringList families, std::function<void()> alongside = {});

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_thread;
    std::thread m_alongside;
};
