#pragma once

#include <string>
#include <thread>
#include <vector>

// Maps in, on a thread of its own, the read-only pages (code and constants) of the named
// shared libraries while the program goes on setting up. The loader maps a library whole, yet
// each page still costs a fault at its first use, and under a hypervisor that shadows the
// guest's page tables an exit as well: a window's start runs megabytes of the toolkit's code
// for the first time, a page at a time. Touched on the thread first, those pages are present
// when the program gets there. Ended before the program ends.
class LibraryPrefault {
public:
    // names: parts of the file names of libraries the program is linked with (and so never
    // unloads), such as "libQt6Widgets.so"; one that is not loaded is passed over.
    explicit LibraryPrefault(const std::vector<std::string>& names);
    ~LibraryPrefault();

    LibraryPrefault(const LibraryPrefault&) = delete;
    LibraryPrefault& operator=(const LibraryPrefault&) = delete;

private:
    std::thread m_thread;
};
