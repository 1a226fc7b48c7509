#include "ProgramHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether the address lies in the program's heap, the region the break grows.
bool inProgramHeap(const void* block)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("[heap]") == std::string::npos)
            continue;
        const std::uintptr_t start = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
        const std::uintptr_t end = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
        if (std::uintptr_t(block) >= start && std::uintptr_t(block) < end)
            return true;
    }
    return false;
}

} // namespace

// A thread started afterwards takes its blocks from the program's heap, not from an arena of
// its own. In a process of its own, as in a program's main: no thread has allocated before.
TEST(ProgramHeapTest, AThreadAllocatesFromTheProgramsHeap)
{
    if (ProgramHeap::sanitizedHeap)
        GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramHeap::keepFreedMemory();
            bool fromHeap = false;
            std::thread([&fromHeap] {
                void* block = std::malloc(256);
                fromHeap = inProgramHeap(block);
                std::free(block);
            }).join();
            std::_Exit(fromHeap ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
