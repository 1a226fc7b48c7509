#include "SlabArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {
// Room of a given size that says whose it is in every byte, and counts its destructions.
template <std::size_t Size, std::size_t Alignment = alignof(std::max_align_t)>
struct alignas(Alignment) Marked {
    explicit Marked(unsigned char vMark, int& vDestroyed) : destroyed(&vDestroyed) { std::memset(bytes, vMark, Size); }
    ~Marked() { ++*destroyed; }
    bool holds(unsigned char vMark) const
    {
        return std::all_of(std::begin(bytes), std::end(bytes), [&](unsigned char b) { return b == vMark; });
    }
    int* destroyed;
    unsigned char bytes[Size];
};
} // namespace

TEST(SlabArena, StandsOnItsThreadUntilItGoes)
{
    EXPECT_EQ(SlabArena::inUse(), nullptr);
    {
        SlabArena outer;
        EXPECT_EQ(SlabArena::inUse(), &outer);
        {
            SlabArena inner;
            EXPECT_EQ(SlabArena::inUse(), &inner);
            std::thread([] { EXPECT_EQ(SlabArena::inUse(), nullptr); }).join();
        }
        EXPECT_EQ(SlabArena::inUse(), &outer);
    }
    EXPECT_EQ(SlabArena::inUse(), nullptr);
}

TEST(SlabArena, ObjectsMadeOneAfterAnotherLieSideBySide)
{
    int destroyed = 0;
    SlabArena arena;
    const auto first = makeSharedInArena<Marked<200>>(1, destroyed);
    const auto between = std::make_unique<char[]>(200);
    const auto second = makeSharedInArena<Marked<200>>(2, destroyed);
    const auto distance =
        reinterpret_cast<std::uintptr_t>(second.get()) - reinterpret_cast<std::uintptr_t>(first.get());
    // Only the second one's control block and the word naming its slab lie between them,
    // not what the heap gave in the meantime.
    EXPECT_GE(distance, sizeof(Marked<200>));
    EXPECT_LT(distance, sizeof(Marked<200>) + 64);
}

// Thousands of objects over many slabs, freed in a shuffled order: some while the arena
// stands, some after it, some on another thread. No object's room overlaps another's, and
// every slab goes (the leak checker of the sanitizer build tells one that stays).
TEST(SlabArena, ObjectsOutliveTheArenaAndGoInAnyOrderOnAnyThread)
{
    int destroyed = 0;
    using Object = Marked<300>;
    std::vector<std::pair<unsigned char, std::shared_ptr<Object>>> made;
    std::optional<SlabArena> arena(std::in_place);
    for (int i = 0; i < 3000; ++i) {
        const auto mark = static_cast<unsigned char>(i);
        made.emplace_back(mark, makeSharedInArena<Object>(mark, destroyed));
    }
    std::shuffle(made.begin(), made.end(), std::mt19937(7));
    const auto allHold = [&] {
        return std::all_of(made.begin(), made.end(), [](const auto& m) { return m.second->holds(m.first); });
    };
    EXPECT_TRUE(allHold());

    made.resize(2000);
    EXPECT_EQ(destroyed, 1000);
    arena.reset();
    std::vector<std::pair<unsigned char, std::shared_ptr<Object>>> elsewhere(made.begin() + 1000, made.end());
    made.resize(1000);
    std::thread([&] { elsewhere.clear(); }).join();
    EXPECT_EQ(destroyed, 2000);
    EXPECT_TRUE(allHold());
    made.clear();
    EXPECT_EQ(destroyed, 3000);
}

TEST(SlabArena, SmallAndLargeObjectsAndArraysHaveRoomOfTheirOwn)
{
    int destroyed = 0;
    SlabArena arena;
    // Objects of odd sizes, ones too large to carve from a slab, and one after them.
    const auto tiny = makeSharedInArena<Marked<1>>(1, destroyed);
    const auto odd = makeSharedInArena<Marked<37, 16>>(2, destroyed);
    const auto large = makeSharedInArena<Marked<(64 << 10)>>(3, destroyed);
    const auto afterLarge = makeSharedInArena<Marked<24>>(4, destroyed);
    const auto array = makeSharedForOverwriteInArena<std::array<std::uint64_t, 2>[]>(5000);
    for (const void* room : {static_cast<const void*>(tiny.get()), static_cast<const void*>(odd.get()),
                             static_cast<const void*>(large.get()), static_cast<const void*>(afterLarge.get())})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % alignof(std::max_align_t), 0u);
    for (std::size_t i = 0; i < 5000; ++i)
        array[i] = {i, ~i};
    EXPECT_TRUE(tiny->holds(1));
    EXPECT_TRUE(odd->holds(2));
    EXPECT_TRUE(large->holds(3));
    EXPECT_TRUE(afterLarge->holds(4));
    for (std::size_t i = 0; i < 5000; ++i)
        ASSERT_EQ(array[i][1], ~i);
}

TEST(SlabArena, WithoutAnArenaObjectsComeFromTheHeap)
{
    int destroyed = 0;
    {
        const auto made = makeSharedInArena<Marked<16>>(9, destroyed);
        EXPECT_TRUE(made->holds(9));
        const auto array = makeSharedForOverwriteInArena<int[]>(3);
        array[2] = 5;
        EXPECT_EQ(array[2], 5);
    }
    EXPECT_EQ(destroyed, 1);
}
