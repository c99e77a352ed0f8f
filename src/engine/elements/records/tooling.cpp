/*
 * Tracks one tool's wear as a running total and its whereabouts as a list of dated stays. The
 * remaining life is not stored but derived from the master's life on each call, so the tool
 * depends on its master being there. Stays are appended in the order of the calls, and the report
 * turns each neighbouring pair into one record.
 */
#include "engine/elements/records/tooling.h"

#include "engine/elements/records/tool_master.h"
#include "models/reports/report_text.h"
#include "models/reports/shared_sections.h"

#include <cmath>

namespace quorvik::engine {

Tooling::Tooling(Symbol id, Symbol outputId, double time, ToolMaster& master)
    : _id(id), _outputId(outputId), _master(master)
{
    // A first, free stay gives the timeline its starting point.
    StartBreakDown(time);
}

Symbol Tooling::MasterId() const
{
    return _master->Id();
}

LifeUnit Tooling::UnitOfLife() const
{
    return _master->UnitOfLife();
}

std::optional<double> Tooling::Life() const
{
    // A master life of 3600 with 600 worked leaves 3000.
    return _master->Life() < 0 ? std::nullopt : std::optional(_master->Life() - _workTime);
}

bool Tooling::IsShortageLife(double requiredTime) const
{
    constexpr double USED_UP = 1e-5;
    const std::optional<double> remaining = Life();
    if (!remaining)
        return false;
    // Tools that wear by uses ignore `requiredTime`. For the others a tiny remainder counts as
    // used up, so a sum of fractional times need not reach the limit exactly.
    return UnitOfLife() == LifeUnit::COUNT ? *remaining <= 0 : *remaining <= USED_UP || requiredTime > *remaining;
}

void Tooling::AddWorkTime(double time, bool count)
{
    if (UnitOfLife() == LifeUnit::TIME)
        _workTime += time;
    else if (count)
        _workTime += 1;
}

void Tooling::SetChangeStatus(Symbol station, double time)
{
    _stays.push_back({time, station});
}

void Tooling::StartBreakDown(double time)
{
    SetChangeStatus(""_sym, time);
}

void Tooling::StartFailure(double time)
{
    SetChangeStatus("END OF LIFE"_sym, time);
}

std::optional<List<models::StatusInfo>> Tooling::CreateStatusInfos() const
{
    // A tool that was never mounted has only its creation and the end of the run on its timeline.
    constexpr double NO_WEAR = 1e-4;
    if (std::abs(_workTime) <= NO_WEAR && _stays.Count() <= 2)
        return std::nullopt;

    List<models::StatusInfo> records;
    // A stay ends where the next begins, so the last entry only closes the one before it. Entries
    // at 0, 10, 10 and 25 give records of 10 and 15; the empty span is dropped.
    for (int i = 0; i + 1 < _stays.Count(); ++i) {
        const double span = _stays[i + 1].Time - _stays[i].Time;
        if (span == 0)
            continue;
        models::StatusInfo& record = records.emplace_back();
        record.SpanTime = span;
        record.Place = _stays[i].Station.IsEmpty() ? "FREE"_sym : _stays[i].Station;
    }
    return records;
}

bool Tooling::AppendStatusString(std::string& text) const
{
    const auto records = CreateStatusInfos();
    if (records)
        models::AppendToolingChart(text, models::NameWithId(_master->Name(), _id), *records);
    return records.has_value();
}

Tooling Tooling::Clone(ToolMaster& master) const
{
    Tooling clone = *this;
    // Wear and stays are copied, but the master must be replaced or the copy would still read its
    // life from the old one.
    clone._master = master;
    return clone;
}

} // namespace quorvik::engine
