/*
 * Creates the tools of one kind from a limited stock and holds on to every tool it has made, so
 * that timelines, reports and copies can reach them all. _quantity is what is left and _members
 * what was made; each new member takes one from the stock, so their sum stays the same. The life
 * is held in seconds or in uses, depending on the unit.
 */
#include "engine/elements/records/tool_master.h"

#include "base/errors.h"
#include "base/rounding.h"
#include "engine/elements/records/tooling.h"
#include "models/reports/report_text.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {

namespace {

constexpr double UNLIMITED_LIFE = 1e308;
constexpr double SECONDS_PER_HOUR = 3600;

} // namespace

ToolMaster::ToolMaster(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int quantity, double life, int unit,
                       int policy)
    : ToolMaster(id, name, outputId, layoutId, quantity, UNLIMITED_LIFE,
                 unit == static_cast<int>(LifeUnit::COUNT) ? LifeUnit::COUNT : LifeUnit::TIME,
                 policy == static_cast<int>(UsePolicy::USED) ? UsePolicy::USED : UsePolicy::UNUSED, life > 0)
{
    // The life arrives in hours for TIME, so 1.5 becomes 5400 seconds; for COUNT it is a number of
    // uses and stays as it is. Zero or less means no limit and leaves UNLIMITED_LIFE in place.
    if (_hasLife)
        _life = _unitOfLife == LifeUnit::COUNT ? life : RoundHalfEven(life * SECONDS_PER_HOUR, 4);
}

// Takes a life that is already converted. Clone needs this, as the other constructor would
// multiply it by 3600 again.
ToolMaster::ToolMaster(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int quantity, double life,
                       LifeUnit unit, UsePolicy policy, bool hasLife)
    : _id(id), _name(name), _outputId(outputId), _layoutId(layoutId), _quantity(quantity), _life(life),
      _hasLife(hasLife), _unitOfLife(unit), _policy(policy)
{
}

Ptr<Tooling> ToolMaster::CreateUnusedTooling(double time)
{
    if (_quantity <= 0)
        return nullptr;
    // Numbers tools by how many exist: the first two of "T" become "T,0" and "T,1". Members are
    // not removed, so a number does not come up twice.
    const auto numbered = [&](Symbol id) { return Symbol(fmt::format("{},{}", id, _members.Count())); };
    AddClonedTooling(MakeRef<Tooling>(numbered(_id), numbered(_outputId), time, *this));
    return _members.back();
}

void ToolMaster::AddClonedTooling(Ref<Tooling> tooling)
{
    _members.push_back(std::move(tooling));
    --_quantity;
}

Ptr<Tooling> ToolMaster::GetMember(Symbol toolId) const
{
    for (const Ref<Tooling>& member : _members)
        if (member->Id() == toolId)
            return member;
    throw KeyError(fmt::format("The tooling {} has no tool {}.", _name, toolId));
}

bool ToolMaster::HasLongerLife(int count, double time) const
{
    // A life in uses passes whatever the arguments. A life in seconds is compared in full, not by
    // what each tool has left: with 3600 and two members, a count of 2 and a time of 3000 pass,
    // and a count of 3 does not.
    return _unitOfLife != LifeUnit::TIME || !(time > _life || count > _members.Count());
}

void ToolMaster::SetLastStatusToMembers(double time)
{
    for (const Ref<Tooling>& member : _members)
        member->StartBreakDown(time);
}

void ToolMaster::AppendMemberStatusString(std::string& text)
{
    // Reorders the members for good. Numbering uses only their count and GetMember goes by id, so
    // neither depends on the order.
    std::stable_sort(_members.begin(), _members.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    for (const Ref<Tooling>& member : _members)
        if (member->AppendStatusString(text))
            models::AppendLine(text);
}

Ref<ToolMaster> ToolMaster::Clone() const
{
    // Adds the members to the stock because each AddClonedTooling takes one off again: with 3 left
    // and 2 made, the clone starts at 5 and ends at 3.
    const auto clone = MakeRef<ToolMaster>(_id, _name, _outputId, _layoutId, _quantity + _members.Count(), _life,
                                           _unitOfLife, _policy, _hasLife);
    for (const Ref<Tooling>& member : _members)
        clone->AddClonedTooling(MakeRef<Tooling>(member->Clone(*clone)));
    return clone;
}

} // namespace quorvik::engine
