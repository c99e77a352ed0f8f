// The pallet changer's positions joined into one cycle, with the times of its moves between them.
#include "base/errors.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/apc_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <variant>

namespace quorvik::engine {

namespace {

/// How long a move from `from` to `to` takes at `speed`, and how fast and in which direction it goes.
struct MoveLeg
{
    double Duration = 0.0;
    std::array<double, 3> Units{};
};

/// Two positions at one spot make a move of no time that goes nowhere.
MoveLeg moveLeg(const CpnLocation& from, const CpnLocation& to, double speed)
{
    const double dx = to.X() - from.X();
    const double dy = to.Y() - from.Y();
    const double distance = std::sqrt(dx * dx + dy * dy);
    MoveLeg leg;
    leg.Units[2] = CpnLocation::CalculateAngle(from, to);
    if (distance == 0.0)
        return leg;
    leg.Duration = distance / speed;
    leg.Units[0] = dx / leg.Duration;
    leg.Units[1] = dy / leg.Duration;
    return leg;
}

/// Gives a position the next of its moves: the first a position is given is its pallet's, the second its device's.
void setMovetime(ApcUnit& position, const MoveLeg& leg)
{
    position.SetMovetime(leg.Duration, leg.Units);
}

} // namespace

void KanbanManager::ConnectApcUnits(double elementSpeed)
{
    const auto first = [this](std::string_view unitType) -> Ptr<ApcUnit> {
        const Ptr<const List<Ptr<AgentUnit>>> units = getAgentUnits(Symbol(unitType));
        return units && !units->IsEmpty() ? units->front().Cast<ApcUnit>() : nullptr;
    };
    const Ptr<ApcUnit> retract = first("RETRACT_POSITION_UNIT");
    const Ptr<ApcUnit> setup = first("SETUP_POSITION_UNIT");
    const Ptr<ApcUnit> main = first("MAIN_POSITION_UNIT");

    std::string missing;
    const auto note = [&missing](bool isMissing, std::string_view kind) {
        if (isMissing)
            missing += missing.empty() ? std::string(kind) : fmt::format(",{}", kind);
    };
    note(!retract, "SavePositionUnit");
    note(!setup, "SetupPositionUnit");
    note(!main, "MainPositionUnit");
    if (!missing.empty())
        throw Error(FormatMessage(ErrorResources::InvalidAgentMapping, Name(), missing));

    const std::optional<ParameterValue> speed = GetAgentParam("Speed"_sym);
    const double metresPerSecond = speed && std::holds_alternative<double>(*speed) ? std::get<double>(*speed) : 0.0;
    const double partSpeed =
        metresPerSecond * CpnModel::CalculateAlignmentOfLength(Model().UnitOfLength(), UnitOfLength::m);
    // A speed of nothing would make every move last for ever.
    if (partSpeed <= 0.0 || elementSpeed <= 0.0)
        throw ArgumentError(fmt::format("The pallet changer {} needs a speed greater than 0.", Name()));

    CpnModel& model = Model();
    const Symbol r = retract->NodeId();
    const Symbol s = setup->NodeId();
    const Symbol m = main->NodeId();
    model.CreateOutputArc(Symbol(fmt::format("{}-{}.outarc", s, m)), setup->TransitionAt(ApcUnit::TRANS_APC_STARTMOVE),
                          main->PlaceAt(ApcUnit::PLACE_APC_INPUTED));
    model.CreateOutputArc(Symbol(fmt::format("{}-{}.outarc", m, r)),
                          main->TransitionAt(ApcUnit::TRANS_APC_OUTPUT_PALLET),
                          retract->PlaceAt(ApcUnit::PLACE_APC_RETRACTED));
    model.CreateOutputArc(Symbol(fmt::format("{}-{}.outarc", r, s)), retract->TransitionAt(ApcUnit::TRANS_APC_RESTART),
                          setup->PlaceAt(ApcUnit::PLACE_APC_READY_UNSET));
    model.CreateOutputArc(Symbol(fmt::format("{}-{}seize.outarc", s, m)),
                          setup->TransitionAt(ApcUnit::TRANS_APC_SEIZE_SW),
                          main->PlaceAt(ApcUnit::PLACE_APC_SEIZE_DEV));
    model.CreateInputArc(Symbol(fmt::format("{}-{}release.inarc", m, s)),
                         setup->TransitionAt(ApcUnit::TRANS_APC_RELEASE_SW),
                         main->PlaceAt(ApcUnit::PLACE_APC_RELEASE_DEV));

    const CpnLocation& atRetract = *model.GetLocation(r);
    const CpnLocation& atSetup = *model.GetLocation(s);
    const CpnLocation& atMain = *model.GetLocation(m);
    setMovetime(*setup, moveLeg(atSetup, atMain, partSpeed));
    setMovetime(*setup, moveLeg(atSetup, atMain, elementSpeed));
    setMovetime(*retract, moveLeg(atRetract, atSetup, partSpeed));
    setMovetime(*main, moveLeg(atMain, atRetract, partSpeed));
    setMovetime(*main, moveLeg(atMain, atSetup, elementSpeed));
}

} // namespace quorvik::engine
