#include "HeapPrefault.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Under a hypervisor that shadows the guest's page tables, a page the kernel has mapped still
// costs an exit at the first access of the process, some 5 us on such a machine: the thread
// takes that too, with an atomic add of nothing, which writes every word back as it stands
// whatever the program stores there meanwhile.
void touch(std::uintptr_t start, std::uintptr_t end, std::uintptr_t page)
{
    for (std::uintptr_t at = start; at < end; at += page)
        __atomic_fetch_add(reinterpret_cast<unsigned*>(at), 0u, __ATOMIC_RELAXED);
}

} // namespace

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
    // In steps, each holding the address space's lock a short while: the program maps
    // libraries and grows its heap meanwhile. A kernel without the advice (before 5.14)
    // refuses it, and the pages then fault as they come.
    m_thread = std::thread([start, end, page] {
        constexpr std::uintptr_t step = 256 << 10;
        for (std::uintptr_t at = start; at < end; at += step) {
            const std::uintptr_t stepEnd = std::min(at + step, end);
            if (::madvise(reinterpret_cast<void*>(at), stepEnd - at, MADV_POPULATE_WRITE) != 0)
                return;
            if (!HeapPrefault::sanitizedHeap)
                touch(at, stepEnd, page);
        }
    });
}

HeapPrefault::~HeapPrefault()
{
    if (m_thread.joinable())
        m_thread.join();
}
