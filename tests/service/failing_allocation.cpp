#include "failing_allocation.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVIK_CHECKED_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVIK_CHECKED_ALLOCATIONS 1
#endif
#endif

namespace {

/// How many allocations of this thread are left before the one that fails; zero when none is to fail.
thread_local int allocationsToFailure = 0;
thread_local bool allocationFailed = false;

} // namespace

#ifndef QUORVIK_CHECKED_ALLOCATIONS
void* operator new(std::size_t size)
{
    if (allocationsToFailure > 0 && --allocationsToFailure == 0) {
        allocationFailed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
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
