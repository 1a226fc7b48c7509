#include "HeapPrefault.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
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
    // A kernel without the advice (before 5.14) refuses it: the pages then fault as they come.
    m_thread = std::thread([start, end] { ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE); });
}

HeapPrefault::~HeapPrefault()
{
    if (m_thread.joinable())
        m_thread.join();
}
