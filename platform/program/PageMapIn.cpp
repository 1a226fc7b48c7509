#include "PageMapIn.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

bool PageMapIn::range(std::uintptr_t start, std::uintptr_t end, Access access, bool touch)
{
    constexpr std::uintptr_t step = 256 << 10;
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const int advice = access == Access::Write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ;
    for (std::uintptr_t at = start; at < end; at += step) {
        const std::uintptr_t stepEnd = std::min(at + step, end);
        if (::madvise(reinterpret_cast<void*>(at), stepEnd - at, advice) != 0)
            return false;
        if (!touch)
            continue;
        for (std::uintptr_t p = at; p < stepEnd; p += page) {
            if (access == Access::Write)
                __atomic_fetch_add(reinterpret_cast<unsigned*>(p), 0u, __ATOMIC_RELAXED);
            else
                (void)*reinterpret_cast<const volatile unsigned char*>(p);
        }
    }
    return true;
}
