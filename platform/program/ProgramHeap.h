#pragma once

// The heap of a program that builds a large model of many small blocks right after it
// freed large buffers (the designer reads a template's file through buffers of megabytes,
// then makes the page): what was freed is kept for what comes next instead of going back
// to the system, from where every page would be faulted in afresh, at a cost beyond most of
// the work done in it. The allocator's own thresholds move with the blocks freed, so a
// buffer grown step by step is mapped, touched and unmapped at each step.
namespace ProgramHeap {

// A sanitizer's allocator keeps heaps of its own, and a freed block aside, poisoned, where it
// may unmap it: its pages are not the heap's next ones.
constexpr bool sanitizedHeap =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
    __has_feature(address_sanitizer);
#else
    false;
#endif

// Fixed thresholds: blocks up to 32 MiB come from the heap, whose top goes back to the
// system only beyond 64 MiB free; every thread allocates from that one heap. First thing in
// main, before any thread is started.
void keepFreedMemory();

} // namespace ProgramHeap
