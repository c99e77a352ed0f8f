/*
 * Exercises the life cycle of tools: taken from stock, mounted at a station, worn by works,
 * exchanged when too little life is left, and put back for later use. ToolManager holds the stock
 * and the used tools, while ToolSetting mounts and reserves tools out of that same store, so a
 * change made through one is visible through the other. Each test must add a master before it
 * mounts or takes tools.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/records/tooling.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

class ToolStore : public testing::Test
{
protected:
    ToolStore()
    {
        setting.SetToolManager(store);
        setting.AddToolingKey(key);
    }

    // For LifeUnit::TIME the life is in hours while work times are in seconds, so 1.5 means 5400;
    // for LifeUnit::COUNT it is a number of works. A time life of 0 sets no limit.
    void addMaster(int stock, double life, LifeUnit unit, UsePolicy policy)
    {
        store.InputMaster(MakeRef<ToolMaster>(key, "Blade"_sym, "T0"_sym, "L1"_sym, stock, life, static_cast<int>(unit),
                                              static_cast<int>(policy)));
    }

    /// Takes a tool from stock for each wear, and puts it back that much worn.
    void addUsedTools(std::initializer_list<double> wears)
    {
        // The created tool is dereferenced unchecked, so the master's stock must hold at least as
        // many tools as there are wears.
        for (const double wear : wears) {
            Tooling& tool = *store.GetToolMaster(key)->CreateUnusedTooling(0);
            tool.AddWorkTime(wear, true);
            store.InsertToUsableToolings(tool);
        }
    }

    Part need(int count) const { return {key, "Blade"_sym, count, {}, false}; }

    const Symbol key = "master"_sym;
    const Symbol station = "L1:0"_sym;
    // Declared before the setting that uses it, so it is destroyed after it.
    ToolManager store;
    ToolSetting setting;
};

TEST_F(ToolStore, AToolTooWornForTheNextWorkIsExchanged)
{
    addMaster(2, 1.5, LifeUnit::TIME, UsePolicy::UNUSED);
    // Cloned before anything is mounted, to show later that the exchange leaves the copy's stock
    // of two alone.
    const ToolManager untouched = store.Clone();
    const Part one = need(1);
    setting.InitializeSetting(station, key, 1, 0);

    for (int work = 0; work < 2; ++work) {
        EXPECT_TRUE(setting.IsSatisfyToolingCondition(key, 1, 2000));
        setting.UpdateWorkTime(key, 2000, true);
    }
    // Two works of 2000 leave 5400 - 4000 = 1400, too little for a third.
    EXPECT_FALSE(setting.IsSatisfyToolingCondition(key, 1, 2000));
    EXPECT_EQ(setting.GetMinLifeTime(key), 1400);
    EXPECT_EQ(setting.GetRequireToolingCount(one, StartupCode::LifeIsShort, OperateCode::SET, 2000), 1);
    EXPECT_EQ(setting.GetRequireToolingCount(one, StartupCode::StartWork, OperateCode::SET, 2000), 0);

    setting.ReserveShortageSettingTooling(one, 2000);
    setting.ReleaseReserveTooling(4000);
    // The worn tool is back in the store by now, but its 1400 does not last for 2000, so the new
    // one is reserved. Reserving alone mounts nothing; SetReserveTooling does that.
    setting.ReserveFreeTooling(one, 1, station, 2000, 4000);
    setting.SetReserveTooling(key);
    EXPECT_EQ(setting.GetSettedToolMembers(key)->front()->Id(), "master,1");
    EXPECT_EQ(store.GetUsedToolings(key)->front()->Life(), 1400);
    EXPECT_EQ(untouched.GetToolMaster(key)->UnusedToolingCount(), 2);

    store.SetLastStatus(5000);
    std::string chart;
    store.CreateString(chart);
    // The first tool was mounted for 4000 and then free for 1000, up to the closing time 5000; the
    // second was mounted at 4000, which leaves 1000.
    EXPECT_EQ(chart, "$$Setted Station Chart of Tooling\r\n"
                     ",\"L1:0\",FREE\r\n\"Blade(master,0)\",4000,1000\r\n"
                     ",\"L1:0\"\r\n\"Blade(master,1)\",1000\r\n\r\n");
}

TEST_F(ToolStore, UsedFirstTakesTheShortestLifeThatLasts)
{
    addMaster(5, 1, LifeUnit::TIME, UsePolicy::USED);
    // Out of 3600 these leave 50, 90, 10 and 0.000005; a remainder that tiny counts as used up.
    // One of the five tools stays new.
    addUsedTools({3550, 3510, 3590, 3599.999995});
    ASSERT_EQ(store.GetUsedToolings(key)->Count(), 3) << "the last one is used up";

    // For a work of 40 the tools with 50 and 90 left and the new one qualify; the one with 10 does
    // not.
    EXPECT_TRUE(store.IsExistFreeTooling(key, 3, 40));
    EXPECT_FALSE(store.IsExistFreeTooling(key, 4, 40));
    EXPECT_EQ(store.GetFreeToolMember(key, 40, 0)->Life(), 50);
    // No used tool lasts for 100, so the new one goes out. That empties the stock, and the next
    // request gets nothing.
    EXPECT_EQ(store.GetFreeToolMember(key, 100, 0)->Life(), 3600);
    EXPECT_FALSE(store.GetFreeToolMember(key, 100, 0));
}

TEST_F(ToolStore, UnlimitedToolsGoOutInTheOrderOfTheHalvingSearch)
{
    addMaster(4, 0, LifeUnit::TIME, UsePolicy::UNUSED);
    addUsedTools({1, 2, 3, 4}); // The list grows 0; 1 0; 2 1 0; 2 3 1 0.

    ToolManager clone = store.Clone();
    // The tools leave from the back of the list 2 3 1 0. Even a work of 1e9 is accepted, as their
    // life has no limit.
    for (const char* id : {"master,0", "master,1", "master,3", "master,2"})
        EXPECT_EQ(clone.GetFreeToolMember(key, 1e9, 0)->Id(), id);
    EXPECT_FALSE(clone.GetFreeToolMember(key, 0, 0));
    EXPECT_EQ(store.GetUsedToolings(key)->Count(), 4);
}

TEST_F(ToolStore, CountedToolsWearOnlyByCompletedWorks)
{
    addMaster(2, 2, LifeUnit::COUNT, UsePolicy::UNUSED);
    // Three tools are asked for, but the stock of two limits what is mounted.
    setting.InitializeSetting(station, key, 3, 0);
    EXPECT_EQ(setting.CountSettedToolings(), 2);

    // The unfinished work costs nothing and the finished one costs 1, leaving each tool 1 of its 2
    // works. Work time plays no part, so there is no remaining time to report.
    setting.UpdateWorkTime(key, 500, false);
    setting.UpdateWorkTime(key, 500, true);
    EXPECT_TRUE(setting.IsSatisfyToolingCondition(key, 2, 1e9));
    EXPECT_EQ(setting.GetMinLife(key), 1);
    EXPECT_EQ(setting.GetMinLifeTime(key), std::nullopt);

    setting.GetSettedToolMembers(key)->back()->AddWorkTime(0, true);
    setting.ReserveShortageSettingTooling(need(2), 0);
    EXPECT_EQ(setting.CountReserveTooling(), 0) << "the used-up tool is not the first";

    // Of the two tools only the one with a work left returns to the usable ones; the used-up one
    // is dropped.
    setting.ReleaseAllSettedToolings(10);
    EXPECT_EQ(setting.CountSettedToolingTypes(), 0);
    EXPECT_EQ(store.GetUsedToolings(key)->Count(), 1);
}

TEST_F(ToolStore, AToolThatWasNeverMountedHasNoRecords)
{
    addMaster(1, 1, LifeUnit::TIME, UsePolicy::UNUSED);
    const Tooling& tool = *store.GetFreeToolMember(key, 0, 0);
    store.SetLastStatus(100);
    EXPECT_FALSE(tool.CreateStatusInfos());
}

} // namespace
} // namespace quorvik::engine
