#include "HeapPrefault.h"
#include "ProgramHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

namespace {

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
    if (ProgramHeap::sanitizedHeap)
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

// The program allocates and writes while the thread still goes through the same pages: every
// byte it wrote reads back as written once the thread is done.
TEST(HeapPrefaultTest, WhatTheProgramWritesMeanwhileStands)
{
    ProgramHeap::keepFreedMemory();
    std::vector<unsigned char*> blocks;
    {
        HeapPrefault prefault(8 << 20);
        for (int i = 0; i < 96; ++i) {
            auto* block = static_cast<unsigned char*>(std::malloc(64 << 10));
            ASSERT_NE(block, nullptr);
            std::memset(block, 0x5a ^ i, 64 << 10);
            blocks.push_back(block);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const unsigned char expected = 0x5a ^ int(i);
        for (std::size_t at = 0; at < (64 << 10); ++at)
            if (blocks[i][at] != expected) {
                ADD_FAILURE() << "block " << i << " byte " << at << " changed";
                break;
            }
        std::free(blocks[i]);
    }
}
