#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class PrdInstruction;
struct Work;

/// Small routines on parts, tokens and names that the elements share.
namespace Tools {

// The first match wins; a PartArray passes for a PartList.
Ptr<Part> SelectPart(const PartList& parts, Symbol id);
Ptr<Part> SelectPart(const PartList& parts, Symbol id, Symbol processId, bool isFinal);
int SelectPartIndex(const PartList& parts, Symbol id);
int SelectPartIndex(const PartList& parts, Symbol id, Symbol processId, bool isFinal);
Ptr<Work> SelectWork(const List<Ref<Work>>& works, Symbol id);

/// The quantities of both lists, summed by part id.
SlotMap<Symbol, int> CreatePartQuantityTable(const PartList& first, const PartList& second);
/// Whether the third list holds exactly the parts of the first two together, and no finished product.
bool IsSamePartArray(const PartList& first, const PartList& second, const PartList& third);

/// Keeps only the first `requirement` tokens.
template <class Token>
void ClearOverRequirementTokens(List<Token>& tokens, int requirement)
{
    while (tokens.Count() > std::max(requirement, 0))
        tokens.pop_back();
}

template <class Tokens>
bool HasUnRoutedTokens(const Tokens& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [](const auto& token) { return !token->RoutedTo(); });
}

template <class Transitions>
List<Symbol> CreateCpnTransitionNames(const Transitions& transitions)
{
    List<Symbol> names;
    for (const auto& transition : transitions)
        names.push_back(transition->Name());
    return names;
}

template <class Places>
List<Symbol> CreateCpnPlaceNames(const Places& places)
{
    return CreateCpnTransitionNames(places);
}

/// Where to insert `time` into a list that ascends by `timeOf`, a function or a pointer to a member.
template <class Items, class TimeOf = std::identity>
int BinarySearch(const Items& items, double time, TimeOf timeOf = {})
{
    return InsertionIndex(items, time, [&](const auto& item) { return std::invoke(timeOf, item); });
}

/// The orders of each level, the lowest level first.
List<std::pair<int, List<Ref<PrdInstruction>>>>
SortHashIntPrdInstructions(const SlotMap<int, List<Ref<PrdInstruction>>>& ordersByLevel);

/// Appends the value between double quotes, without escaping any in it.
void AppendString(std::string_view value, std::string& text);
void AppendString(Symbol value, std::string& text);

// The error that ends a run when a guard fails.
Error CreatePreGuardErrorMessage(const std::exception& cause, Symbol transitionName, double now);
Error CreatePostGuardErrorMessage(const std::exception& cause, Symbol transitionName, double now);

} // namespace Tools
} // namespace quorvik::engine
