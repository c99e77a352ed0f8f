/*
 * Works out from the document alone whether an activity's crew can ever fill its headcount and the
 * shares of its "DH," split. FindCrewShortfall gathers the crew once and then sums it under
 * different conditions: everyone, the teams of each detail, and the teams that no detail names.
 * The first share that falls short is returned, and Text puts it into words. The split is read
 * with CvAssignment and teamIndexOf, which the conversion uses as well, so a change to the reading
 * of "DH" items there must be matched in readSplit.
 */
#include "engine/convert/activities/crew_shortfall.h"

#include "base/errors.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_assignment.h"
#include "models/document/activities/station_activity.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/masters/masters.h"
#include "models/document/masters/working_hours.h"
#include "models/document/project.h"

#include <functional>

namespace quorvik::engine::convert {
namespace {

using Team = const models::WorkingHourGroup*;

/// Only workers and tractors take their place in a crew.
bool servesInCrew(const models::Member& member)
{
    const Ptr<models::Agent> agent = member.Agent();
    if (!agent || member.Count() < 1)
        return false;
    // A missing model becomes an empty text, which matches none of the names. These are compared
    // whole, unlike in isWorker of the conversion, which tests a prefix.
    const std::string model = agent->Model().value_or("");
    return model == "Worker_Standard" || model == "WorkerWithPassage" || model == "TowTractor" ||
           model == "TowTractorWithPassage";
}

/// Whether the member belongs to the team or to a team below it. The walk up is bounded, since the depth comes from
/// a file.
bool isInTeam(const models::Project& project, const models::Member& member, Team team)
{
    Ptr<models::WorkingHourGroup> group = member.WorkingHourGroup();
    // A chain without a cycle passes each team at most once, so the bound cuts no valid chain
    // short: with 3 teams there are up to four rounds. A cycle runs out of rounds and the answer
    // is no.
    for (int depth = 0; group && depth <= project.Masters().WorkingHourGroups().Count(); ++depth) {
        if (group.Get() == team)
            return true;
        group = group->Parent();
    }
    return false;
}

// True when the member is named itself or stands in or below an assigned team.
bool isAssigned(const models::Project& project, const models::Activity& activity, const models::Member& member)
{
    for (const Ref<models::Assignee>& assignee : activity.Assignments()) {
        if (const Ptr<models::Member> named = assignee.As<models::Member>(); named && named.Get() == &member)
            return true;
        if (const Ptr<models::WorkingHourGroup> team = assignee.As<models::WorkingHourGroup>();
            team && isInTeam(project, member, team.Get()))
            return true;
    }
    return false;
}

/// The "DH," item of a worker behaviour, as the conversion reads it; absent without one, or when it does not read,
/// which the conversion refuses with its own words.
std::optional<CvAssignment> readSplit(const std::optional<std::string>& behavior)
{
    if (!behavior)
        return std::nullopt;
    std::optional<CvAssignment> split;
    for (const std::string& item : Split(*behavior, ';')) {
        const std::string upper = ToUpper(item);
        if (!upper.starts_with("DH"))
            continue;
        // As in the conversion, a "DH" item without the comma ends the reading but keeps a split
        // found before it, while a further "DH," item replaces the earlier one.
        if (!upper.starts_with("DH,"))
            break;
        try {
            split.emplace(std::string_view(upper).substr(3));
        } catch (const Error&) {
            // One unreadable item drops the whole split, even if an earlier item was read.
            return std::nullopt;
        }
    }
    return split;
}

/// The names of the teams, for the user.
List<std::string> namesOf(const List<Team>& teams)
{
    List<std::string> names;
    for (const Team team : teams)
        names.push_back(models::OrEmpty(team->Name()));
    return names;
}

/// The teams of the project that a detail names by their number in its list.
List<Team> namedTeams(const models::Project& project, const CvAssignmentDetail& detail)
{
    const auto& teams = project.Masters().WorkingHourGroups();
    List<Team> named;
    // A number outside the project's list is passed over here, where the conversion throws.
    for (const std::string& reference : detail.Assignments)
        if (const std::optional<int> index = teamIndexOf(reference, teams.Count()))
            named.push_back(teams[*index].Get());
    return named;
}

} // namespace

std::optional<CrewShortfall> FindCrewShortfall(const models::Project& project, const models::StationActivity& activity)
{
    // Walks the project's members rather than the assignments, so a member assigned both by name
    // and through a team is taken once.
    List<Ptr<models::Member>> crew;
    for (const Ref<models::Member>& member : project.Assets().Members())
        if (servesInCrew(*member) && isAssigned(project, activity, *member))
            crew.push_back(member.Get());
    // Sums the Count of the members that meet the condition; one member with a Count of 3 stands
    // for three workers.
    const auto held = [&](const std::function<bool(const models::Member&)>& inShare) {
        int workers = 0;
        for (const Ptr<models::Member>& member : crew)
            workers += inShare(*member) ? member->Count() : 0;
        return workers;
    };
    // The condition keeps a reference to the list of teams, so the list must outlive it.
    const auto inAny = [&](const List<Team>& teams) {
        return [&project, &teams](const models::Member& member) {
            for (const Team team : teams)
                if (isInTeam(project, member, team))
                    return true;
            return false;
        };
    };

    const int headcount = activity.Headcount().value_or(1);
    const int all = held([](const models::Member&) { return true; });
    // Must come before the comparison with the headcount, which would otherwise report a crew of
    // none as short.
    if (all == 0)
        return std::nullopt;
    if (all < headcount)
        return CrewShortfall{headcount, all};

    const std::optional<CvAssignment> split = readSplit(activity.WorkerBehavior());
    if (!split)
        return std::nullopt;
    List<Team> named;
    for (const CvAssignmentDetail& detail : split->Details) {
        const List<Team> teams = namedTeams(project, detail);
        // Any of the detail's teams may supply the workers: for "TEAM.1+TEAM.2=3", one from the
        // first and two from the second are enough.
        if (const int share = held(inAny(teams)); share < detail.Headcount)
            return CrewShortfall{detail.Headcount, share, namesOf(teams)};
        named.insert(named.end(), teams.begin(), teams.end());
    }
    // With a headcount of 4 and "DH,TEAM.1=3", one worker must come from outside team 1; if the
    // whole crew is in team 1, the shortfall is 1 wanted and 0 held. A remainder of zero or less
    // asks for nobody.
    const int remaining = headcount - split->SummaryRequirement;
    const auto unnamed = inAny(named);
    if (const int share = held([&](const models::Member& member) { return !unnamed(member); });
        remaining > 0 && share < remaining)
        return CrewShortfall{remaining, share, {}, true};
    return std::nullopt;
}

std::string CrewShortfall::Text() const
{
    std::string wanted = std::to_string(Wanted);
    // The flag goes before the list of teams; with neither, the text speaks of the whole
    // headcount.
    if (OfTeamsNotNamed)
        wanted += " of the teams that the split does not name";
    else if (!Teams.IsEmpty()) {
        wanted += " of ";
        for (std::size_t i = 0; i < Teams.size(); ++i)
            wanted += (i == 0 ? "" : " or ") + Teams[i];
    }
    return wanted + " wanted at once, " + std::to_string(Held) + " assigned";
}

} // namespace quorvik::engine::convert
