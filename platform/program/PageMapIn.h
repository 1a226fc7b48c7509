#pragma once

#include <cstdint>

// Maps in a range of pages ahead of the program's use, for the prefault threads. The kernel
// maps a step at a time, each a short hold of the address space's lock (the program maps
// libraries and grows its heap meanwhile); every page of the step is then touched once,
// since under a hypervisor that shadows the guest's page tables a page the kernel has mapped
// still costs an exit at the process's first access, some 5 us on such a machine.
namespace PageMapIn {

enum class Access {
    // Read-only pages (a library's code): each is read.
    Read,
    // Pages the program may be writing meanwhile (the heap): each takes an atomic add of
    // nothing, which writes every word back as it stands whatever the program stores there.
    Write,
};

// [start, end), page-aligned; touch false leaves the pages to the kernel's mapping alone.
// False once the kernel refuses the advice (before 5.14): the rest then faults as it comes.
bool range(std::uintptr_t start, std::uintptr_t end, Access access, bool touch = true);

} // namespace PageMapIn
