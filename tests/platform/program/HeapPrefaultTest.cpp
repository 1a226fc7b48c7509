#include "HeapPrefault.h"
#include "ProgramHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

constexpr bool sanitizedHeap =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
    __has_feature(address_sanitizer);
#else
    false;
#endif

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The faults taken while a new block of the heap is written through.
long faultsWriting(char*& block, std::size_t bytes)
{
    const long before = minorFaults();
    block = static_cast<char*>(std::malloc(bytes));
    std::memset(block, 1, bytes);
    return minorFaults() - before;
}

} // namespace

// The block after a prefault is written without faulting its pages in one by one, as the
// block before it, on the heap's untouched top, was.
TEST(HeapPrefaultTest, TheHeapsNextBlockFindsItsPagesPresent)
{
    if (sanitizedHeap)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside instead of giving them back to the heap";
    ProgramHeap::keepFreedMemory();
    constexpr std::size_t bytes = 4 << 20;
    char* untouched = nullptr;
    const long without = faultsWriting(untouched, bytes);
    if (without < 256)
        GTEST_SKIP() << "the heap's top was touched before";
    { HeapPrefault prefault(bytes + (256 << 10)); }
    char* prefaulted = nullptr;
    const long with = faultsWriting(prefaulted, bytes);
    std::free(prefaulted);
    std::free(untouched);
    EXPECT_LT(with, without / 8) << "faults without a prefault: " << without;
}
