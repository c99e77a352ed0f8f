#pragma once

#include "base/list.h"

#include <optional>
#include <string>

namespace quorvik::models {
class StationActivity;
class Project;
} // namespace quorvik::models

namespace quorvik::engine::convert {

/// More workers wanted at once than an assignment holds, so that the work they are wanted for never starts.
struct CrewShortfall
{
    int Wanted = 0;
    int Held = 0;
    /// The teams, any of them, from which the share that is short must come; none where the whole headcount is.
    List<std::string> Teams;
    /// Set where the share that is short is what the split leaves to the teams that it does not name.
    bool OfTeamsNotNamed = false;

    /// "2 wanted at once, 1 assigned", with the teams of a share: "2 of Fitters or Turners wanted at once".
    std::string Text() const;
};

/// What an activity's crew can never gather: its whole headcount, or the share that a "DH," item of its worker
/// behaviour asks of some of its teams, or what remains for the teams that the item does not name. The crew is the
/// workers and tractors of the members assigned, and of the teams assigned with the teams below them, each counted
/// once. Absent when every share can be made up, and for an assignment that holds no worker at all, which lets the
/// station work alone. The run page checks this before a run and the conversion warns of it, so that both tell the
/// same crews.
std::optional<CrewShortfall> FindCrewShortfall(const models::Project& project, const models::StationActivity& activity);

} // namespace quorvik::engine::convert
