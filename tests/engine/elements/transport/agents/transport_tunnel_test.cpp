/*
 * Sends blanks from the saw through the transport tunnel to other stations and checks when they
 * arrive, what holds them back and how the tunnel is wired to its stations. Most tests set up
 * stations, blanks, work places and a route, then compare the log of a watched run, which gains an
 * entry when the probe's text changes. Probes look things up in the run they are handed. The
 * wiring test works on the model directly.
 */
#include "engine/elements/transport/agents/transport_tunnel.h"

#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {
namespace {

using TransportTunnelTest = LineFixture;

TEST_F(TransportTunnelTest, PartsArriveInTheOrderOfTheirMoveTimesAndMoveInAStraightLine)
{
    WorkStation& far = station("far", 100);
    WorkStation& near = station("near", -10);
    makeBlanks(2, 0);
    place("weld", far, 1000);
    place("weld", near, 1000);
    // The number beside each goal is its move time. Both blanks are cut at 0; the one for the near
    // station arrives at 5, ahead of the one sent first, at 10.
    route("ROUNDROBIN", {{far, 10}, {near, 5}});
    EXPECT_EQ(watch(stockAt({far.Id(), near.Id()})), "0 0/0, 5 0/1, 10 1/1");

    const auto positionAtFive = [](CpnModel& run, double now) {
        // The probe sees the run at half past each second, so the entry for 5 is taken at 5.5. By
        // then the near blank has arrived and the far one is alone in the moving place.
        if (now != 5.5)
            return std::string();
        bool hasMoved = false;
        run.TransTunnel().EvaluatePart(5.0, hasMoved);
        const CpnToken& part = *run.TransTunnel().PlaceAt(TransportTunnel::PLACE_MOVING).Tokens().front();
        // Halfway through a move of 10 from 0 to 100 the part is at 50. The saw's own location
        // must still read 0, which it would not if the part moved the location it shares with the
        // saw.
        return fmt::format("{} {} from {}", hasMoved, part.Location()->X(), run.GetStation("saw"_sym)->Location()->X());
    };
    EXPECT_EQ(watch(positionAtFive), "5 true 50 from 0, 6 ");
}

TEST_F(TransportTunnelTest, PartsUnderWayTakeUpTheRoomAtTheirGoal)
{
    WorkStation& welder = station("welder", 10, 2);
    makeBlanks(3, 1);
    place("weld", welder, 20);
    route("PRIORITY", {{welder, 5}});
    // Blanks cut at 1 and 2 fill both places while still under way, so the third waits although
    // the welder looks empty at 3. It leaves when the first weld ends at 26 and arrives at 31.
    EXPECT_EQ(watch(stockAt({welder.Id()})), "0 0, 6 1, 7 2, 26 1, 31 2, 46 1, 66 0");
}

TEST_F(TransportTunnelTest, APartThatCannotLeaveDoesNotHoldUpAnother)
{
    WorkStation& welder = station("welder", 10);
    WorkStation& painter = station("painter", 20);
    makeBlanks(2, 10);
    link("cut", 1, "plate", 1, "paint");
    link("paint", 1, "cover", 1, "weld");
    place("weld", welder, 1000);
    place("paint", painter, 1000);
    // These fields hold the blanks at the saw until 100. The plates, bound for the painter, must
    // pass them at 10 and 20.
    route("PRIORITY", {{welder, 0, {"ST", "1", "100", "False"}}});
    route("PRIORITY", {{painter}}, "paint"_sym);
    EXPECT_EQ(watch(stockAt({welder.Id(), painter.Id()})), "0 0/0, 10 0/1, 20 0/2, 100 2/2");
}

TEST_F(TransportTunnelTest, APartThatIsBeingLoadedIsLeftAlone)
{
    WorkStation& welder = station("welder", 10);
    makeBlanks(2, 10);
    place("weld", welder, 1000);
    route("PRIORITY", {{welder, 0, {"ST", "1", "100", "False"}}});
    const auto loadTheFirst = [&](CpnModel& run, double now) {
        // Both blanks wait at the saw by now, and marking the first as moving makes it one that
        // something else has taken. At 100 the second goes alone, so the stock becomes 1 and not
        // 2.
        if (now == 50.5)
            run.GetStation(saw.Id())->RoutedPlace()->Tokens().front()->StartMove();
        return stockAt({welder.Id()})(run, now);
    };
    EXPECT_EQ(watch(loadTheFirst), "0 0, 100 1");
}

TEST_F(TransportTunnelTest, AStationIsConnectedOnce)
{
    TransportTunnel& tunnel = model.TransTunnel();
    // The receive transition may have arcs already, so the test counts what is added.
    const int arcsBefore = saw.ReceiveTransition()->InpArcs().Count();
    // The second round must change nothing: one arc from the saw into the tunnel and one from the
    // tunnel into the saw.
    for (int round = 0; round < 2; ++round) {
        tunnel.ConnectInputArc(*saw.RoutedPlace());
        tunnel.ConnectOutputArc(*saw.ReceiveTransition());
    }
    EXPECT_EQ(tunnel.StartMovingTransition()->InpArcs().Count(), 1);
    EXPECT_EQ(tunnel.StartMovingTransition()->InpArc(0).Name(), "saw.inarc.tunnel");
    EXPECT_EQ(saw.ReceiveTransition()->InpArcs().Count(), arcsBefore + 1);
    EXPECT_EQ(saw.ReceiveTransition()->InpArcs().back()->Name(), "tunnel.inarc.saw");
}

TEST_F(TransportTunnelTest, APartWaitingForAFullGoalIsHeardOfByEveryTransitionThatMayMakeRoom)
{
    // The welder holds one blank, waiting or worked, and welds for 20 s; the saw cuts one a second.
    WorkStation& welder = station("welder", 10, 1);
    makeBlanks(4, 1);
    place("weld", welder, 20);
    route("PRIORITY", {{welder}});
    // The blanks that wait at the saw, and whether the welder's routing and its unit's choice of work and work would
    // each let the tunnel know that they have made room, as the wait at the goals has them.
    const auto waiting = [](CpnModel& run, double) {
        const Station& goal = *run.GetStation("welder"_sym);
        const Ptr<CpnTransition> tunnel = run.TransTunnel().StartMovingTransition();
        const int count = run.GetStation("saw"_sym)->RoutedPlace()->Tokens().Count();
        List<Ptr<CpnTransition>> notifiers{goal.RoutingTransition()};
        for (const Ptr<WorkUnit> unit : goal.WorkUnits()) {
            notifiers.push_back(unit->SetProcessTransition());
            notifiers.push_back(unit->WorkingTransition());
        }
        const bool isHeard = std::ranges::all_of(notifiers, [&](const Ptr<CpnTransition> notifier) {
            // Exactly once: without an entry the tunnel would not be restarted when room is made,
            // and a repeated wait must not add a second one.
            return std::ranges::count(notifier->RestartTransitions(), tunnel) == 1;
        });
        // With no blank waiting, missing entries are no fault and are not reported.
        return fmt::format("{}{}", count, count > 0 && !isHeard ? " unheard" : "");
    };
    // Each blank leaves as the weld before it ends: at 21, 41 and 61.
    EXPECT_EQ(watch(waiting), "0 0, 2 1, 3 2, 4 3, 21 2, 41 1, 61 0");
}

} // namespace
} // namespace quorvik::engine
