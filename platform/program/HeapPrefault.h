#pragma once

#include <cstddef>
#include <thread>

// Faults in, on a thread of its own, the pages the heap's next allocations will take, while
// the program goes on setting up. A page's first touch costs a fault of its own, and a
// window's start touches megabytes of new heap (its widgets, the fonts' caches, the
// backing store of a maximized window): the faults are taken in one call on the thread
// instead (PageMapIn), and the program's first allocations find their pages there. What the
// program stores meanwhile in pages the thread has yet to reach stands. Made after
// ProgramHeap::keepFreedMemory(), whose thresholds keep a block below the mapping
// threshold in the heap and leave its top in place; ended before the program ends.
class HeapPrefault {
public:
    // What a window program's start takes of the heap (its application object, the first
    // window and its paint): some 7 MiB in the designer.
    static constexpr std::size_t windowStart = 8 << 20;

    // bytes: at most what the program soon allocates, and below the mapping threshold.
    explicit HeapPrefault(std::size_t bytes);
    ~HeapPrefault();

    HeapPrefault(const HeapPrefault&) = delete;
    HeapPrefault& operator=(const HeapPrefault&) = delete;

private:
    std::thread m_thread;
};
