#pragma once

#include <thread>

// Reads the font configuration on a thread of its own while the program sets up. The first
// use of fontconfig parses every configuration file of the system (the larger part of a
// font database's start), which the program's first text measure would otherwise wait
// for; Qt's font database then finds it read. Made before the application object; the
// thread is joined when the object goes.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_thread;
};
