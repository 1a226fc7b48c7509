#include "ProgramHeap.h"

#include <malloc.h>

void ProgramHeap::keepFreedMemory()
{
    // The ceiling the allocator gives its moving threshold of its own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
