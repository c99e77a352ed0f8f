/*
 * Exercises how a schedule groups, hands out, drops and copies the work plans of orders, and how
 * prohibited bands shift what may start. The fixture builds a two-step product at one station and
 * books three orders; each test then inserts plans by order index and reads the schedule back.
 * Plans refer to orders of a book, so completing a process, crediting an order or changing its
 * station in charge alters what the schedule hands out next. Tests with a second model add its
 * station, copy the book into it and then clone the schedule.
 */
#include "engine/elements/production/orders/schedule.h"

#include "engine/elements/production/bom/production_fixture.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/work_unit.h"

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

/// Three orders go through Cut and then Weld. The one entered last is a rush order, so it stands first in the book.
class ScheduleTest : public ProductionFixture
{
protected:
    ScheduleTest()
    {
        product("P", 3);
        link("Cut", 1, "blank", 1, "Weld");
        finishes("Weld");
        place("Cut", station);
        place("Weld", station);
        connect();
        // Indexes follow the book, not the order of entry: the rush order entered third is order
        // 0, and these first two become orders 1 and 2.
        enter("P", 1);
        enter("P", 1);
        enter("P", 1, {}, 1);
        prepare();
    }

    // The plan gets the process's first placement at the station, so a test that changes that
    // placement affects the plans inserted here.
    void insert(double start, int orderIndex, Symbol processId)
    {
        schedule.InsertWorkPlan(start, order(orderIndex), *pbom.Item(processId),
                                pbom.GetIndexPlacement(processId, station, 0), Symbol());
    }

    /// Each plan as "start>next start:" and the processes of its orders.
    List<std::string> plans() const
    {
        List<std::string> texts;
        for (const Ref<WorkPlan>& workPlan : schedule.WorkPlans()) {
            // A plan with no next start prints as -1, so the last group reads "300>-1:" rather
            // than showing the sentinel.
            const double next = workPlan->NextStartTime();
            std::string& text = texts.emplace_back(
                fmt::format("{}>{}:", workPlan->StartTime(), next == NO_SCHEDULED_START ? -1 : next));
            for (const Ref<OrderWorkPlan>& orderPlan : workPlan->OrderWorkPlans()) {
                for (const Symbol id : orderPlan->ProcessIdTable().Keys())
                    text += fmt::format(" {}{}", id, orderPlan->OrderIndex());
            }
        }
        return texts;
    }

    const Symbol cut = "Cut"_sym;
    const Symbol weld = "Weld"_sym;
    // Member initializers run before the constructor's body, so the station already exists when
    // both processes are placed there.
    WorkStation& station = addStation(model, "S1");
    Schedule schedule;
};

TEST_F(ScheduleTest, PlansAreGroupedByWhenTheNextProcessStarts)
{
    insert(300, 0, weld);
    for (const int index : {0, 1, 2})
        insert(100, index, cut);
    insert(100, 1, weld);
    // Order 2 has no welding inserted here, only this scheduled start. That is enough for its
    // cutting to join order 0's under 100>300, while order 1, welding at 100, forms 100>100.
    order(2).AddToScheduledProcessIds(weld, 300);
    schedule.RecreateByNextStartTime(bom);
    EXPECT_THAT(plans(), ElementsAre("100>100: Cut1 Weld1", "100>300: Cut0 Cut2", "300>-1: Weld0"));
}

TEST_F(ScheduleTest, ServedPlansAreDroppedButLiveOnForWhoeverHoldsThem)
{
    insert(100, 0, cut);
    insert(200, 1, cut);
    insert(300, 2, cut);
    // This puts the plan at 200 in another station's charge. Once the plan at 100 is completed
    // too, S1 goes straight to 300 and one plan remains.
    order(1).SetChargeStations(cut, addStation(model, "S2"));

    // The counted reference keeps the order's plan alive after the schedule has let go of it, so
    // its completion can still be read at the end.
    const Ref<OrderWorkPlan> held = schedule.GetNextWorkPlan(station)->OrderWorkPlans().front();
    held->SetCompletedProcess(node("Cut"), true);
    EXPECT_EQ(schedule.GetNextWorkPlan(station)->StartTime(), 300);
    EXPECT_EQ(schedule.WorkPlans().Count(), 1);
    EXPECT_TRUE(held->IsCompleted());
}

TEST_F(ScheduleTest, AProcessIsPlannedWhileAPlanLeftHoldsIt)
{
    insert(100, 0, cut);
    insert(200, 1, cut);
    insert(300, 0, weld);
    const Ptr<PbomNode> cutting = node("Cut");
    const Ptr<PbomNode> welding = node("Weld");
    EXPECT_TRUE(schedule.PlansProcess(order(0), cutting));
    EXPECT_TRUE(schedule.PlansProcess(order(0), welding));
    EXPECT_FALSE(schedule.PlansProcess(order(1), welding));
    EXPECT_FALSE(schedule.PlansProcess(order(2), cutting));

    // The first plan is served and dropped; the order's welding is still planned, later.
    schedule.GetNextWorkPlan(station)->OrderWorkPlans().front()->SetCompletedProcess(cutting, true);
    // Asking for the next plan comes before the questions below, which expect the completed
    // cutting to be gone from the schedule.
    EXPECT_EQ(schedule.GetNextWorkPlan(station)->StartTime(), 200);
    EXPECT_FALSE(schedule.PlansProcess(order(0), cutting));
    EXPECT_TRUE(schedule.PlansProcess(order(0), welding));
    EXPECT_TRUE(schedule.PlansProcess(order(1), cutting));

    // A copy made now holds the plans left, for its own orders.
    CpnModel other{ModelSettings{}};
    addStation(other, "S1");
    const BRBOM& book = copyInto(other);
    const Ref<Schedule> copy = schedule.Clone(other);
    EXPECT_FALSE(copy->PlansProcess(*book.GetPrdInstruction(0), book.GetProcessbomNode(cut)));
    EXPECT_TRUE(copy->PlansProcess(*book.GetPrdInstruction(1), book.GetProcessbomNode(cut)));
    // An order of the original book is not recognised by the copy, although the copy plans cutting
    // for its own order 1.
    EXPECT_FALSE(copy->PlansProcess(order(1), cutting));
}

TEST_F(ScheduleTest, APlanServesItsOwnOrderAfterRushOrdersHaveMovedAhead)
{
    insert(100, 0, cut);
    insert(200, 1, cut);

    CpnModel other{ModelSettings{}};
    WorkStation& otherStation = addStation(other, "S1");
    const BRBOM& book = copyInto(other);
    // The clone is given only the model, and its plans come out tied to the orders and placements
    // of the book copied there just before.
    const Ref<Schedule> copy = schedule.Clone(other);

    // A plan is not handed out before its start: 99 is too early for the one at 100. At 200 both
    // have started, and the earlier comes first.
    EXPECT_FALSE(copy->GetNextWorkPlan(book, otherStation, 99, cut));
    const Ref<OrderWorkPlan> first = copy->GetNextWorkPlan(book, otherStation, 200, cut);
    EXPECT_EQ(first->Order(), book.GetPrdInstruction(0));
    EXPECT_EQ(first->FirstPlacement(), book.GetProcessIndexPlacement(cut, otherStation, 0));
    // The credit completes the cutting of this lot of one, so the same question at 200 now yields
    // order 1 although the first plan has not been marked completed.
    credit(book, cut, 0);
    EXPECT_EQ(copy->GetNextWorkPlan(book, otherStation, 200, cut)->OrderIndex(), 1);

    first->SetCompletedProcess(book.GetProcessbomNode(cut), true);
    EXPECT_EQ(copy->GetNextWorkPlan(otherStation)->StartTime(), 200);
    // Completing the copy's plan leaves the original's plan at 100 in place.
    EXPECT_EQ(schedule.GetNextWorkPlan(station)->StartTime(), 100);
}

TEST_F(ScheduleTest, APlanWithoutItsOrderHasNothingInAnyonesCharge)
{
    insert(100, 0, cut);
    OrderWorkPlan& plan = *schedule.WorkPlans().front()->OrderWorkPlans().front();
    // Both answers must be true while the plan has its order; otherwise the false ones below would
    // not show the effect of taking it away.
    ASSERT_TRUE(plan.HasChargeProcess(&station));
    ASSERT_TRUE(plan.IsCompletedAllChargeProcesses(&station)) << "its cutting is still open";

    // As a copy into a run whose order book is shorter than the order's index holds it.
    plan.SetOrder(nullptr);
    EXPECT_EQ(plan.OrderIndex(), -1);
    EXPECT_FALSE(plan.HasChargeProcess(&station));
    EXPECT_FALSE(plan.IsCompletedAllChargeProcesses(&station));
}

TEST_F(ScheduleTest, ABandHoldsItsStartButNotItsEnd)
{
    // The later band goes in first, so the answers below must not depend on the order of
    // insertion.
    schedule.InsertWorkProhibitedTimes({300, 400});
    schedule.InsertWorkProhibitedTimes({100, 200});
    EXPECT_FALSE(schedule.IsDisturbeWorkProhibitedTime(100));
    // The finish at 200 counts when the range begins there; 201 to 399 misses both finishes, 200
    // and 400.
    EXPECT_TRUE(schedule.HasWorkProhibitedTimeFinishTime(200, 250));
    EXPECT_FALSE(schedule.HasWorkProhibitedTimeFinishTime(201, 399));

    struct Case
    {
        double Now;
        bool IsInside;
        double Boundary;
    };
    // Inside a band the boundary is its end, outside it is the start of the next band, and -1
    // remains when none follows. The times must ascend, because the list is empty afterwards and
    // an earlier time would find no band.
    for (const Case& each : {Case{99, false, 100}, Case{100, true, 200}, Case{200, false, 300}, Case{400, false, -1}}) {
        double boundary = -1;
        EXPECT_EQ(schedule.IsInWorkProhibitedTime(each.Now, boundary).has_value(), each.IsInside) << each.Now;
        EXPECT_EQ(boundary, each.Boundary) << each.Now;
    }
    EXPECT_TRUE(schedule.WorkProhibitedTimes().IsEmpty());
}

TEST_F(ScheduleTest, ASetUpMayBeginAheadUnlessABandEndsMeanwhile)
{
    const Ref<Placement> setUp = MakeRef<Placement>();
    setUp->Station = station;
    setUp->ExecutedTimes = {0.0};
    setUp->Cycletime = MakeRef<Cycletime>(DistributionType::Uniform, 120.0, 0.0);
    bom.EntryIncPbom("setup"_sym, setUp, nullptr, PartStatusCode::Release, StartupCode::StartWork, {}, OperateCode::NA,
                     cut);
    Placement& placement = *pbom.GetIndexPlacement(cut, station, 0);
    // The set-up counts towards the lead time through the table of the very placement that
    // insert() gives the plan, so entering it in the book is only half of the arrangement.
    placement.IncProcTable = MakeRef<IncProcessTable>();
    placement.IncProcTable->Add(*bom.GetIncProcess("setup"_sym));

    insert(1000, 0, cut);
    const OrderWorkPlan& orderPlan = *schedule.WorkPlans().front()->OrderWorkPlans().front();
    WorkUnit& unit = *station.WorkUnits().front();
    double next = -1;
    // The set-up takes 120, so work planned for 1000 may begin at 1000 - 120 = 880; at 879 it is
    // refused and the next time to ask is reported.
    EXPECT_FALSE(orderPlan.IsInScheduledTime(879, unit, Symbol(), next));
    EXPECT_EQ(next, 880);
    EXPECT_TRUE(orderPlan.IsInScheduledTime(880, unit, Symbol(), next));

    // The band ends at 950, between 880 and the planned start. At 960 the early start is therefore
    // no longer granted, and the work waits for 1000 itself.
    station.InsertWorkProhibitedTime({900, 950, 1});
    EXPECT_FALSE(orderPlan.IsInScheduledTime(960, unit, Symbol(), next));
    EXPECT_EQ(next, 1000);
}

} // namespace
} // namespace quorvik::engine
