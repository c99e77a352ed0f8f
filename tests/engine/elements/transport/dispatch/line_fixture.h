#pragma once

#include "engine/elements/production/bom/production_fixture.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/routing_control.h"

#include <functional>

namespace quorvik::engine {

/// A hand-built line in which "cut" makes blanks for "weld". Runs are made on clones and watched second by second.
class LineFixture : public ProductionFixture
{
protected:
    using Words = List<std::string>;
    using Probe = std::function<std::string(CpnModel& run, double now)>;

    /// Devices of one group, of which an activity needs one. A smaller priority number is preferred.
    struct Crew
    {
        List<Ptr<Device>> Members;
        int Priority = 0;
    };

    struct Exit
    {
        Ptr<Station> Goal;
        double MoveTime = 0.0;
        Words Condition = {};
    };

    struct Rules
    {
        Words Start = {};
        Words Selection = {};
        FinishMode Finish = FinishMode::Undefined;
    };

    static constexpr int WATCHED_SECONDS = 200;

    LineFixture();

    /// Everything stands on the x axis.
    WorkStation& station(std::string_view id, double x, int inputSize = -1);
    void makeBlanks(int goal, double cutTime);
    /// The parts of "cut" go through the tunnel.
    RoutingControl& route(std::string_view rule, const List<Exit>& exits, Symbol nextProcessId = "weld"_sym);

    WorkingHourGroup& group(std::string_view id, std::optional<Shift> shift = {});
    /// It walks one metre a second.
    Worker& worker(std::string_view id, double x, Ptr<WorkingHourGroup> hours = nullptr);
    Activity& activity(std::string_view id, Activity::Commands commands, const List<Crew>& crews, const Rules& rules);
    /// Takes one blank at a time from the saw to `goal`.
    Activity& carry(std::string_view id, Station& goal, const List<Crew>& crews, const Rules& rules);
    /// A trip to a station without a load.
    Activity& errand(std::string_view id, Station& goal, const List<Crew>& crews, const Rules& rules);
    /// Welding that needs an operator.
    Activity& operate(std::string_view id, Placement& welding, const List<Crew>& crews, const Rules& rules);

    /// Connects what has been added, as the converter's last steps do, with frames ordered in the given lots or else
    /// one order of each product's goal. `watch` calls it if the test has not.
    void complete(const List<int>& frameLots = {});
    /// What the probe answered from which second on, as in "0 a, 25 b".
    std::string watch(const Probe& probe);

    /// The stock in front of and in each of the stations.
    static Probe stockAt(List<Symbol> stationIds);
    /// The activity that each worker has in hand, or "-".
    static std::string jobsInHand(CpnModel& run, double now);

    WorkStation& saw = station("saw", 0);
    WorkingHourGroup& always = group("always");

private:
    bool _isComplete = false;
};

} // namespace quorvik::engine
