#include "engine/elements/records/memory_room.h"
#include "support/address_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace quorvik::engine {
namespace {

constexpr std::int64_t MIB = std::int64_t(1) << 20;

class ControlGroups : public testing::Test
{
protected:
    void SetUp() override
    {
        _root =
            std::filesystem::temp_directory_path() / ("quorvik-cgroups-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_root);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    void write(const std::filesystem::path& file, const std::string& text) const
    {
        std::filesystem::create_directories((_root / file).parent_path());
        std::ofstream(_root / file) << text << '\n';
    }

    std::int64_t room(const std::string& cgroups) const { return ControlGroupRoom(_root.string(), cgroups); }

    std::filesystem::path _root;
};

/// A group leaves its limit less what its members use, and a group above it may leave less; "max" and the older
/// hierarchy's largest number are no limit, and a group that cannot be seen from here limits nothing.
TEST_F(ControlGroups, LeaveTheLeastOfTheirLimitsLessWhatTheyUse)
{
    write("app/run/memory.max", "max");
    write("app/run/memory.current", std::to_string(10 * MIB));
    write("app/memory.max", std::to_string(600 * MIB));
    write("app/memory.current", std::to_string(100 * MIB));
    EXPECT_EQ(room("0::/app/run"), 500 * MIB);

    write("app/run/memory.max", std::to_string(300 * MIB));
    EXPECT_EQ(room("0::/app/run"), 290 * MIB);

    write("memory/job/memory.limit_in_bytes", std::to_string(2048 * MIB));
    write("memory/job/memory.usage_in_bytes", std::to_string(48 * MIB));
    write("memory/memory.limit_in_bytes", "9223372036854771712");
    write("memory/memory.usage_in_bytes", std::to_string(4096 * MIB));
    EXPECT_EQ(room("4:memory:/job\n3:cpuset:/\n"), 2000 * MIB);
    EXPECT_EQ(room("4:cpu,memory:/job/gone\n"), 2000 * MIB) << "the group itself is not to be seen";
    EXPECT_EQ(room("4:cpu:/job\n"), UNLIMITED_ROOM) << "no memory controller";
    EXPECT_EQ(room("4:memory:/elsewhere\n"), UNLIMITED_ROOM);
}

/// A lower limit on the address space leaves the process at most what the limit leaves beside what it holds.
TEST(MemoryRoom, FollowsTheLimitOnTheAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers hold terabytes of address space";
#endif
    const std::int64_t unlimited = MemoryRoomOfProcess();
    ASSERT_GT(unlimited, 0);
    // What the process maps already, and a gigabyte more.
    const test::ChildOutcome child =
        test::RunWithAddressSpaceTo(1024 * MIB, [] { return std::to_string(MemoryRoomOfProcess()); });
    ASSERT_TRUE(child.EndedOfItself);
    ASSERT_TRUE(child.Told.has_value()) << "the system would not lower the limit";
    const std::int64_t room = std::stoll(*child.Told);
    EXPECT_LE(room, 1024 * MIB);
    EXPECT_GT(room, 1000 * MIB) << "only what the child mapped since it measured";
    EXPECT_LE(room, unlimited);
}

} // namespace
} // namespace quorvik::engine
