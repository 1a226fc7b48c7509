#include "SlabArena.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Below the 64 KiB at which a freed chunk makes the heap consolidate all its small free
// chunks: a small template's read gives back a slab or two every time it is dropped.
constexpr std::size_t SlabSize = std::size_t(32) << 10;
// An object above this has a slab of its own rather than leave much of one unused.
constexpr std::size_t LargestCarved = SlabSize / 8;
// The arena's hold on the slab it carves: more than it could ever carve, so no object
// that goes early brings the count to nothing.
constexpr std::size_t ArenaHold = std::size_t(1) << 62;
// Room is carved in these steps, each object preceded by one that names its slab.
constexpr std::size_t Step = alignof(std::max_align_t);
// How far ahead of what it has carved the arena asks for the slab's room: each object is
// written as soon as it is carved, into room new to the cache.
constexpr std::size_t FetchAhead = 4096;
constexpr std::size_t Line = 64;

thread_local SlabArena* tlInUse = nullptr;
} // namespace

// The count of holds: one for each object carved from the slab and not yet freed, and the
// arena's while it carves.
struct alignas(std::max_align_t) SlabArena::Slab {
    std::atomic<std::size_t> holds;

    static Slab* make(std::size_t vSize, std::size_t vHolds)
    {
        void* room = std::malloc(vSize);
        if (!room)
            throw std::bad_alloc();
        return new (room) Slab{vHolds};
    }
    char* room() { return reinterpret_cast<char*>(this + 1); }
    // The object's room after the step that names this slab.
    void* carve(char* vpAt)
    {
        *reinterpret_cast<Slab**>(vpAt) = this;
        return vpAt + Step;
    }
    static Slab* of(void* vpRoom) { return *reinterpret_cast<Slab**>(static_cast<char*>(vpRoom) - Step); }
    void release(std::size_t vHolds) noexcept
    {
        if (holds.fetch_sub(vHolds, std::memory_order_acq_rel) == vHolds) {
            this->~Slab();
            std::free(this);
        }
    }
};

SlabArena::SlabArena() : mpBefore(tlInUse)
{
    tlInUse = this;
}

SlabArena::~SlabArena()
{
    tlInUse = mpBefore;
    if (mpSlab)
        mpSlab->release(ArenaHold - mCarved);
}

SlabArena* SlabArena::inUse()
{
    return tlInUse;
}

void* SlabArena::allocate(std::size_t vBytes)
{
    const std::size_t room = Step + (vBytes + Step - 1) / Step * Step;
    if (vBytes > LargestCarved) {
        Slab* own = Slab::make(sizeof(Slab) + room, 1);
        return own->carve(own->room());
    }
    if (!mpSlab || room > std::size_t(mpEnd - mpNext))
        moveOn();
    char* at = mpNext;
    mpNext += room;
    ++mCarved;
    for (const char* ahead = std::min(mpNext + FetchAhead, mpEnd); mpFetched < ahead; mpFetched += Line)
        __builtin_prefetch(mpFetched, 1);
    return mpSlab->carve(at);
}

void SlabArena::deallocate(void* vpRoom) noexcept
{
    Slab::of(vpRoom)->release(1);
}

void SlabArena::moveOn()
{
    Slab* next = Slab::make(SlabSize, ArenaHold);
    if (mpSlab)
        mpSlab->release(ArenaHold - mCarved);
    mpSlab = next;
    mCarved = 0;
    mpNext = mpFetched = next->room();
    mpEnd = reinterpret_cast<char*>(next) + SlabSize;
}
