#include "HeapPrefault.h"

#include "PageMapIn.h"
#include "ProgramHeap.h"

#include <cstdint>
#include <cstdlib>

#include <unistd.h>

HeapPrefault::HeapPrefault(std::size_t bytes)
{
    // The block is taken from the heap's top and given back at once: its pages stay the
    // heap's, ready for whatever is allocated next. Faulting in pages the heap holds changes
    // none of their contents, so the program may use them while the thread goes on.
    void* block = std::malloc(bytes);
    if (!block)
        return;
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (std::uintptr_t(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(block) + bytes) & ~(page - 1);
    std::free(block);
    if (end <= start)
        return;
    m_thread = std::thread(
        [start, end] { PageMapIn::range(start, end, PageMapIn::Access::Write, !ProgramHeap::sanitizedHeap); });
}

HeapPrefault::~HeapPrefault()
{
    if (m_thread.joinable())
        m_thread.join();
}
