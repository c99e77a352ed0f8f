#include "engine/convert/processes/parallel_work.h"

#include "engine/convert/agents/agent_steps.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

/// How long the member's next machine trails the one before; 0 when its agent does not say.
double delayOf(const models::Member& member)
{
    const Ptr<models::Agent> agent = member.Agent();
    if (!agent)
        return 0;
    return getProperty<double>(agent->Properties(), getPropertyDefinitions(*agent), "DELAYTIME");
}

bool isStationSet(const CpnModel& model, const Station& station)
{
    return static_cast<bool>(model.GetStationSet(station.Id()));
}

using MemberActivity = std::pair<Ptr<models::Member>, Ptr<models::StationActivity>>;

/// Links each source placement of the product to the placements after it that the same member tends.
void linkSources(const CpnModel& model, const Conversion& conversion, const SlotSet<MemberActivity>& pairs,
                 const TransportTable& transports, ParallelSourceTable& sources, SlotSet<Ptr<Placement>>& heads)
{
    SlotMap<std::pair<Ptr<models::Process>, Ptr<models::Member>>, List<Ptr<models::StationActivity>>> successors;
    for (const auto& [member, activity] : pairs)
        successors.GetOrAdd({activity->Process(), member}).push_back(activity);

    for (const auto& [member, activity] : pairs) {
        const Ptr<Placement> source = conversion.PlacementTable.At(activity);
        if (isStationSet(model, *source->Station))
            continue;
        const Symbol processId = source->Parent->Id();
        sources.GetOrAdd(source);
        heads.Add(source);

        for (const Ref<models::InOut>& output : activity->Process()->Outputs()) {
            if (!output->Destination())
                continue;
            const Ptr<const List<Ptr<models::StationActivity>>> following =
                successors.Find({output->Destination(), member});
            if (!following)
                continue;
            const double delay = delayOf(*member);
            for (const Ptr<models::StationActivity> next : *following) {
                const Ptr<Placement> nextPlacement = conversion.PlacementTable.At(next);
                // A link only leads to a placement that has not become a source yet.
                if (sources.Contains(nextPlacement))
                    continue;
                const Symbol nextId = nextPlacement->Parent->Id();
                const Ptr<const SlotSet<Ptr<Station>>> stations =
                    getNextWorkStations(processId, *source, nextId, transports);
                if (!stations || !stations->Contains(nextPlacement->Station) ||
                    std::any_of(stations->begin(), stations->end(),
                                [&](Ptr<Station> station) { return isStationSet(model, *station); }))
                    continue;
                List<CvParallelWorkInfo>& infos = sources.At(source);
                auto info = std::find_if(infos.begin(), infos.end(),
                                         [&](const CvParallelWorkInfo& known) { return known.ProcessId == nextId; });
                CvParallelWorkInfo& target = info != infos.end() ? *info : infos.emplace_back(nextId);
                target.Placements.push_back(nextPlacement);
                target.Delaytimes.push_back(delay);
            }
        }
    }
}

/// Tells each source its next processes, with the delay at each work station, where every station is covered.
void setNextParallelWorks(const CpnModel& model, const TransportTable& transports, const ParallelSourceTable& sources,
                          SlotSet<Ptr<Placement>>& heads)
{
    for (const auto& [source, infos] : sources) {
        const Symbol processId = source->Parent->Id();
        List<ParallelWorkInfo> nextWorks;
        for (const CvParallelWorkInfo& info : infos) {
            SlotMap<Ptr<WorkStation>, double> delays;
            for (int index = 0; index < info.Placements.Count(); ++index) {
                const Ptr<Placement> next = info.Placements[index];
                if (const Ptr<WorkStation> station = next->Station.As<WorkStation>())
                    delays.Set(station, info.Delaytimes[index]);
                heads.Remove(next);
            }
            const Ptr<const SlotSet<Ptr<Station>>> stations =
                getNextWorkStations(processId, *source, info.ProcessId, transports);
            const int stationCount = stations ? stations->Count() : 0;
            const bool reachesSet = stations && std::any_of(stations->begin(), stations->end(),
                                                            [&](Ptr<Station> s) { return isStationSet(model, *s); });
            if (delays.Count() == stationCount && !reachesSet)
                nextWorks.push_back({.ProcessId = info.ProcessId, .DelaytimeTable = std::move(delays)});
        }
        if (!nextWorks.empty())
            source->NextParallelWorkInfos = std::move(nextWorks);
    }
}

/// The processes that a parallel work opened at the source holds: its own, and those that its calls reach, and theirs.
/// A work opened at the head of a line holds all of it; one opened further down, on parts that lie at its machine, as
/// a starting stock does, holds only the machines from there on, since those before it make nothing for it.
int countCalledProcesses(Ptr<Placement> source, const ParallelSourceTable& sources)
{
    SlotSet<Symbol> ids{source->Parent->Id()};
    SlotSet<Ptr<Placement>> visited{source};
    List<Ptr<Placement>> pending{source};
    while (!pending.empty()) {
        const Ptr<Placement> caller = pending.back();
        pending.pop_back();
        const List<CvParallelWorkInfo>& links = sources.At(caller);
        for (const ParallelWorkInfo& partner : caller->NextParallelWorkInfos) {
            ids.Add(partner.ProcessId);
            const auto link = std::ranges::find(links, partner.ProcessId, &CvParallelWorkInfo::ProcessId);
            if (link == links.end())
                continue;
            for (const Ptr<Placement> next : link->Placements) {
                if (sources.Contains(next) && !visited.Contains(next)) {
                    visited.Add(next);
                    pending.push_back(next);
                }
            }
        }
    }
    return ids.Count();
}

/// Gives each process of a chain that starts at a head the length of the chain, and each placement of it the
/// processes that a parallel work opened there holds.
void countChains(const ParallelSourceTable& sources, const SlotSet<Ptr<Placement>>& heads)
{
    SlotMap<Symbol, int> counts;
    for (const Ptr<Placement> head : heads) {
        const Symbol headId = head->Parent->Id();
        if (counts.Contains(headId))
            continue;
        SlotSet<Symbol> ids;
        ids.Add(headId);
        countParallelWorks(head, sources, ids);
        for (const Symbol id : ids)
            counts.Set(id, ids.Count());
    }
    for (const auto& entry : sources) {
        const PbomNode& node = *entry.first->Parent;
        // A process that no head reaches keeps its count.
        const int count = counts.ValueOr(node.Id(), 0);
        if (count >= 2)
            entry.first->Parent->SetParallelWorkCount(count);
        entry.first->ParallelWorkCount = countCalledProcesses(entry.first, sources);
    }
}

} // namespace

void addToParallelWorkActivities(Conversion& conversion, Symbol productName, Placement& placement,
                                 models::StationActivity& activity)
{
    const auto add = [&](Ptr<models::Member> member) {
        conversion.ParallelWorks.GetOrAdd(productName).Add({member, &activity});
    };
    for (const Ref<models::Assignee>& assignee : activity.Assignments()) {
        if (const auto group = Ptr<models::Assignee>(assignee).As<models::WorkingHourGroup>()) {
            if (const auto members = conversion.ParallelWorkAgents.Find(group)) {
                for (const Ptr<models::Member> member : *members)
                    add(member);
            }
        } else if (const auto member = Ptr<models::Assignee>(assignee).As<models::Member>()) {
            const auto members = conversion.ParallelWorkAgents.Find(member->WorkingHourGroup());
            if (members && members->Contains(member))
                add(member);
        }
    }
    // An activity placed for several products keeps its last placement.
    conversion.PlacementTable.Set(&activity, &placement);
}

void createParallelWorkTable(Conversion& conversion, models::Project& project)
{
    const CpnModel& model = conversion.Model;
    const TransportTable transports = createTransportActs(conversion, project);
    for (const auto& [productName, pairs] : conversion.ParallelWorks) {
        ParallelSourceTable sources;
        SlotSet<Ptr<Placement>> heads;
        linkSources(model, conversion, pairs, transports, sources, heads);
        setNextParallelWorks(model, transports, sources, heads);
        if (!heads.IsEmpty())
            countChains(sources, heads);
    }
}

void countParallelWorks(Ptr<Placement> placement, const ParallelSourceTable& sources, SlotSet<Symbol>& ids)
{
    // Links only lead to placements that became sources later, so the chains hold no loop; but where a process
    // stands at several machines they branch and meet again, and each placement needs visiting only once.
    SlotSet<Ptr<Placement>> visited;
    List<Ptr<Placement>> pending{placement};
    visited.Add(placement);
    while (!pending.empty()) {
        const Ptr<Placement> source = pending.back();
        pending.pop_back();
        for (const CvParallelWorkInfo& info : sources.At(source)) {
            ids.Add(info.ProcessId);
            for (const Ptr<Placement> next : info.Placements) {
                if (sources.Contains(next) && !visited.Contains(next)) {
                    visited.Add(next);
                    pending.push_back(next);
                }
            }
        }
    }
}

Ptr<const SlotSet<Ptr<Station>>> getNextWorkStations(Symbol processId, const Placement& placement, Symbol nextId,
                                                     const TransportTable& transports)
{
    return transports.Find({processId, placement.Station, nextId});
}

} // namespace quorvik::engine::convert
