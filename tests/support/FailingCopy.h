#pragma once

#include <new>
#include <utility>

// A value whose next copy or move fails when asked, as one that runs out of memory: for
// the containers' promise that a failed add leaves them as they were.
struct FailingCopy {
    static inline bool failNext = false;
    int n = 0;
    FailingCopy(int v) : n(v) {}
    FailingCopy(const FailingCopy& o) : n(o.n) { failIfAsked(); }
    FailingCopy(FailingCopy&& o) : n(o.n) { failIfAsked(); }
    FailingCopy& operator=(const FailingCopy&) = default;

private:
    static void failIfAsked()
    {
        if (std::exchange(failNext, false))
            throw std::bad_alloc();
    }
};
