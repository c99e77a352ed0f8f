/*
 * Checks how createParallelWorkTable links the processes that one member tends in parallel, and
 * how long a chain it counts for each node and placement. The table depends on three things: the
 * member registered in ParallelWorkAgents, its assignments to processes, and the transports in
 * NonAssignedTransActs. The tests therefore assign first, then call convert(), then enter
 * transports, and build the table last.
 */
#include "converted_flow.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/processes/parallel_work.h"
#include "engine/elements/production/work_units/parallel_work_info.h"
#include "models/document/assets/agent.h"

namespace quorvik::engine::convert {

namespace {

/// One member tends X at S1 and then Y at S2, and is slow by 2.5 s on the second machine.
class ParallelWorkTest : public ConvertedFlow
{
protected:
    ParallelWorkTest()
    {
        factory.Product("P").Step("X", "S1", 10).Step("Y", "S2", 20).Order("P", 3);
        factory.Member("M", 1, "ConnectPipeMachine").Parameter("M", "DELAYTIME", "2.5");
        factory.MemberNamed("M").Agent()->Properties()->front()->Type = "double";
    }

    // Registers M under its working hour group before createBRBOM runs. The parallel table is not
    // built here, since the transports it reads can be entered only once the stations exist.
    void convert()
    {
        prepare();
        models::Member& member = factory.MemberNamed("M");
        cv().ParallelWorkAgents.GetOrAdd(member.WorkingHourGroup()).Add(member);
        createBRBOM(cv(), *project);
    }

    // Notes that parts of a process go from one station to another for the next process. Calls
    // with the same process, sender and next process share one entry, which gathers their
    // destinations.
    void carry(const std::string& from, std::string_view process, std::string_view next, const std::string& to)
    {
        tables.NonAssignedTransActs.GetOrAdd({Symbol(process), stationOf(from), Symbol(next)}).GetOrAdd(stationOf(to));
    }

    // Takes the first placement without a check, so the process must have an activity at that
    // station.
    Placement& placementOf(std::string_view process, const std::string& station)
    {
        return *(*node(process).GetPlacements(stationOf(station)))[0];
    }
};

TEST_F(ParallelWorkTest, NoParallelMemberNoTable)
{
    // M is registered but assigned to no process, and registration alone must not create parallel
    // work.
    convert();
    EXPECT_TRUE(cv().ParallelWorks.IsEmpty());
}

TEST_F(ParallelWorkTest, NextMachineTrailsByTheMembersDelay)
{
    factory.Assign("M", "X").Assign("M", "Y");
    convert();
    carry("S1", "P.0", "P.1", "S2");
    createParallelWorkTable(cv(), *project);

    const List<ParallelWorkInfo>& next = placementOf("P.0", "S1").NextParallelWorkInfos;
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(next[0].ProcessId, "P.1"_sym);
    // The delay table is keyed by WorkStation pointers while stationOf() gives a Station, hence
    // the cast before the comparison.
    const Ptr<WorkStation> s2 = Ptr<Station>(stationOf("S2")).As<WorkStation>();
    EXPECT_EQ(next[0].DelaytimeTable.Keys(), List<Ptr<WorkStation>>{s2});
    EXPECT_EQ(next[0].DelaytimeTable.At(s2), 2.5);
    // A node counts the whole chain, so X and Y both show 2. A placement counts only from itself
    // onward, which gives 2 at X and 1 at Y.
    EXPECT_EQ(node("P.0").ParallelWorkCount(), 2);
    EXPECT_EQ(node("P.1").ParallelWorkCount(), 2);
    // A work opened at Y, on parts that lie at S2, has nobody to wait for.
    EXPECT_EQ(placementOf("P.0", "S1").ParallelWorkCount, 2);
    EXPECT_EQ(placementOf("P.1", "S2").ParallelWorkCount, 1);
}

TEST_F(ParallelWorkTest, NoLinkWhenTheTransportReachesStationsTheMemberDoesNotWorkAt)
{
    factory.Place("S3", 30, 0);
    factory.Assign("M", "X").Assign("M", "Y");
    convert();
    carry("S1", "P.0", "P.1", "S2");
    // Same key as the line before, so the transport from X now has the destinations S2 and S3. M
    // does not work at S3, and that one station is enough to drop the link.
    carry("S1", "P.0", "P.1", "S3");
    createParallelWorkTable(cv(), *project);

    EXPECT_TRUE(placementOf("P.0", "S1").NextParallelWorkInfos.empty());
    // The node still counts both of M's processes; only the placement's count shrinks when the
    // link is missing.
    EXPECT_EQ(node("P.1").ParallelWorkCount(), 2);
    EXPECT_EQ(placementOf("P.0", "S1").ParallelWorkCount, 1) << "X calls nobody";
}

TEST_F(ParallelWorkTest, ChainThatBranchesAtEveryMachineCountsEachProcessOnce)
{
    // From Y on, every process stands at three machines, and each machine passes its parts to all of the next: the
    // chain splits and joins again at every step.
    constexpr int LENGTH = 10;
    // X has one machine and the nine later steps have three each, so there are 3^9 = 19,683 ways
    // through the chain. Counting by path instead of by process would go far beyond 10.
    constexpr int MACHINES = 3;
    // AlsoAt names no process and extends the step added last, so this has to be called before the
    // next Step(). For S2 it adds S2m2 and S2m3.
    const auto machines = [&](const std::string& process, const std::string& first, double seconds) {
        for (int machine = 2; machine <= MACHINES; ++machine)
            factory.AlsoAt(first + "m" + std::to_string(machine), seconds);
        factory.Assign("M", process);
    };
    machines("Y", "S2", 20);
    factory.Assign("M", "X");
    for (int step = 3; step <= LENGTH; ++step) {
        const std::string name = "Z" + std::to_string(step);
        factory.Step(name, "S" + std::to_string(step), 10);
        machines(name, "S" + std::to_string(step), 10);
    }
    convert();
    const List<Symbol>& ids = book().Pbom().Products().At("P"_sym)->ProcessIds();
    ASSERT_EQ(ids.Count(), LENGTH);
    // Connects every machine of a step with every machine of the next: 3 transports from X to Y,
    // then 9 for each of the eight later hops, 75 in all.
    for (int index = 0; index + 1 < ids.Count(); ++index) {
        for (const auto& from : node(ids[index].Text()).Placements()) {
            for (const auto& to : node(ids[index + 1].Text()).Placements())
                tables.NonAssignedTransActs.GetOrAdd({ids[index], from.first, ids[index + 1]}).GetOrAdd(to.first);
        }
    }
    createParallelWorkTable(cv(), *project);

    for (int index = 0; index < ids.Count(); ++index) {
        // Every node shows 10. The placements run down from 10 at X to 1 at the last step, the
        // same at all machines of a step.
        EXPECT_EQ(node(ids[index].Text()).ParallelWorkCount(), LENGTH) << ids[index];
        for (const auto& [station, placements] : node(ids[index].Text()).Placements())
            EXPECT_EQ(placements[0]->ParallelWorkCount, LENGTH - index) << ids[index] << " from here on";
    }
}

} // namespace

} // namespace quorvik::engine::convert
