#pragma once

namespace quorvik::service::testing {

/// Makes one allocation of this thread fail with std::bad_alloc, the `nth` one counted from here, as where memory
/// runs out; while it lives and until that allocation comes. Builds that check allocations themselves keep theirs:
/// there `Available()` is false and nothing fails.
class FailingAllocation
{
public:
    explicit FailingAllocation(int nth);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    /// Whether the allocation has failed.
    bool Failed() const;
    static bool Available();
};

} // namespace quorvik::service::testing
