#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

// Room for the many objects a thread makes one after another while an arena stands on it
// (a template's read: its controls and their property blocks, its tree's nodes, its rows
// and its expressions), carved in turn from slabs of 32 KiB. In a process of more than one
// thread each malloc takes the heap's lock, and a control's property block is large enough
// for the heap's slow path; carving is a pointer bump, and the room carved next is asked for
// from memory ahead.
//
// An object carved from a slab is freed alone, on any thread, but its room is not used
// again: the slab goes back to the heap when the last object carved from it goes and the
// arena has moved on from it. Objects made together mostly go together (a page's), so a
// slab is mostly freed whole.
class SlabArena {
public:
    // In use on this thread while it stands, the one in use before it again after.
    SlabArena();
    // Lets go of the slab being carved: the objects carved from it keep it.
    ~SlabArena();
    SlabArena(const SlabArena&) = delete;
    SlabArena& operator=(const SlabArena&) = delete;

    // nullptr when none stands on this thread.
    static SlabArena* inUse();

    // Room of that size, aligned as malloc aligns; an object of more than a few KiB has a
    // slab of its own.
    void* allocate(std::size_t vBytes);
    // Room allocate gave, of any arena, whether or not the arena still stands.
    static void deallocate(void* vpRoom) noexcept;

private:
    struct Slab;
    void moveOn();

    SlabArena* mpBefore;
    Slab* mpSlab = nullptr;
    char* mpNext = nullptr;
    char* mpEnd = nullptr;
    char* mpFetched = nullptr;
    // Objects carved from the current slab: counted here, told to the slab when the arena
    // moves on, so no carving writes to a shared count.
    std::size_t mCarved = 0;
};

// The allocator of the arena in use on the thread that allocates; what it allocated is
// freed through it on any thread. Stateless, so a shared object's control block holds none
// of it.
template <class T>
struct SlabAllocator {
    using value_type = T;
    SlabAllocator() = default;
    template <class U>
    SlabAllocator(const SlabAllocator<U>&) noexcept
    {}
    static_assert(alignof(T) <= alignof(std::max_align_t));
    T* allocate(std::size_t n) { return static_cast<T*>(SlabArena::inUse()->allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { SlabArena::deallocate(p); }
    template <class U>
    bool operator==(const SlabAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A shared object made in the arena in use on this thread, or on the heap when there is none.
template <class T, class... Args>
std::shared_ptr<T> makeSharedInArena(Args&&... args)
{
    if (SlabArena::inUse())
        return std::allocate_shared<T>(SlabAllocator<T>(), std::forward<Args>(args)...);
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// The same for an array of n elements, default-initialised.
template <class Array>
std::shared_ptr<Array> makeSharedForOverwriteInArena(std::size_t n)
{
    if (SlabArena::inUse())
        return std::allocate_shared_for_overwrite<Array>(SlabAllocator<std::remove_extent_t<Array>>(), n);
    return std::make_shared_for_overwrite<Array>(n);
}
