#include "failing_allocation.h"

#include <cstdlib>
#include <new>

// The sanitizers bring their own allocator, which checks every allocation; replacing it would blind them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
#define QUORVIK_CHECKED_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) ||          \
    __has_feature(hwaddress_sanitizer)
#define QUORVIK_CHECKED_ALLOCATIONS 1
#endif
#endif

namespace {

/// How many allocations of this thread are left before the one that fails; zero when none is to fail. Both are
/// constant-initialised, so an allocation made before any other static is set up reads them right.
thread_local int allocationsToFailure = 0;
thread_local bool allocationFailed = false;

} // namespace

#ifndef QUORVIK_CHECKED_ALLOCATIONS
// Only the plain forms are replaced: the array and no-throw forms of the standard library call this one, and the
// aligned forms keep their own allocation, which nothing here counts. Unarmed, this is the standard allocation.
void* operator new(std::size_t size)
{
    if (allocationsToFailure > 0 && --allocationsToFailure == 0) {
        allocationFailed = true;
        throw std::bad_alloc();
    }
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size))
            return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

namespace quorvik::service::testing {

FailingAllocation::FailingAllocation(int nth)
{
    allocationFailed = false;
    allocationsToFailure = Available() ? nth : 0;
}

FailingAllocation::~FailingAllocation()
{
    allocationsToFailure = 0;
}

bool FailingAllocation::Failed() const
{
    return allocationFailed;
}

bool FailingAllocation::Available()
{
#ifdef QUORVIK_CHECKED_ALLOCATIONS
    return false;
#else
    return true;
#endif
}

} // namespace quorvik::service::testing

// The sources of this folder are compiled as one unit.
#undef QUORVIK_CHECKED_ALLOCATIONS
