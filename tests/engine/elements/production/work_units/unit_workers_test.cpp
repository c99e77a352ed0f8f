#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/support/agent_resources.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

/// One blank reaches the welder at second 10, where an operator welds it for 30 s.
class UnitWorkersTest : public LineFixture
{
protected:
    /// Like the fixture's workers, but slower at the work.
    Worker& slowWorker(double x)
    {
        Worker& made =
            *model.Make<Worker>("slow"_sym, "slow"_sym, "slow"_sym, 1, 1.0, 1.0, x, 0.0, 1.0, 1.1, nullptr, model);
        made.SetGroup(always);
        model.Workers().Add(made.Id(), made);
        model.DevController().AddMember(made);
        model.RegisterCpnElements(made);
        made.StartIdling(0.0);
        return made;
    }

    /// What the welder's unit is doing.
    static std::string unitState(CpnModel& run, double /*now*/)
    {
        const WorkUnit& unit = *run.GetWorkStation("welder"_sym)->WorkUnits()[0];
        if (unit.IsWorking() || unit.IsMaintenance())
            return unit.ProceedingProcess().Text();
        return unit.WaitReason() == WaitReasonCode::WaitingWorkers ? "WaitingWorkers" : "-";
    }

    WorkStation& welder = station("welder", 20);
};

TEST_F(UnitWorkersTest, ASlowerWorkerStretchesTheCycleInOneFiringAndTheUnitWaitsForHer)
{
    makeBlanks(1, 10);
    route("PRIORITY", {{welder}});
    Placement& welding = place("weld", welder, 30);
    // Were the stretched cycle taken for an interrupted one, the cover would go on.
    const auto covering = MakeRef<Placement>();
    covering->Station = welder;
    covering->Cycletime = MakeRef<Cycletime>(DistributionType::Uniform, 5, 0.0);
    covering->ExecutedTimes.assign(1, 0.0);
    bom.EntryIncPbom("cover"_sym, covering, nullptr, AgentResources::AttachInterrupt.PartStatus,
                     AgentResources::AttachInterrupt.StartCode, std::nullopt, OperateCode::NA, "weld"_sym);
    welding.IncProcTable = MakeRef<IncProcessTable>();
    welding.IncProcTable->Add(*bom.GetIncProcess("cover"_sym));
    operate("sta.0", welding, {{{slowWorker(0)}}}, {});
    EXPECT_EQ(watch(unitState), "0 -, 10 WaitingWorkers, 30 weld, 63 -");
}

} // namespace
} // namespace quorvik::engine
