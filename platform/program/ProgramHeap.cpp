#include "ProgramHeap.h"

#include <malloc.h>

void ProgramHeap::keepFreedMemory()
{
    // The ceiling the allocator gives its moving threshold of its own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // One heap for every thread: a thread's own arena would fault in fresh pages of its own,
    // where the program's heap has them ready (faulted in ahead, or freed by another thread).
    mallopt(M_ARENA_MAX, 1);
}
