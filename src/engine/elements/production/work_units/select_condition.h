#pragma once

#include "base/list.h"
#include "engine/elements/production/work_units/selection_types.h"

#include <optional>
#include <string>

namespace quorvik::engine {

/// The selection keys of a placement or an activity, in the order in which they decide.
class SelectCondition
{
public:
    /// Reads items such as "FI" or "PR,1,3,5". Unknown and repeated keys are skipped.
    void SetCondition(const List<std::string>& items);

    /// False until some items have been given, even unknown ones: "no rule at all" differs from "no known key".
    bool HasTypes() const { return _hasTypes; }
    const List<SelectType>& Types() const { return _types; }
    bool Contains(SelectType type) const { return (_typeTable & bitOf(type)) != 0; }
    /// Whether SP1 or SP2 is among the keys.
    bool PrefersSameProcess() const { return Contains(SelectType::SP1) || Contains(SelectType::SP2); }

    // The three numbers of PR; they throw without that key.
    int GetOrder() const { return _priorityValues.value().Order; }
    bool GetPrecedeStatus(int count) const { return count >= _priorityValues.value().PrecedeThreshold; }
    int ContinuousCount() const { return _priorityValues.value().ContinuousCount; }

    SelectCondition Clone() const { return *this; }

private:
    struct PriorityValues
    {
        int Order;
        int PrecedeThreshold;
        int ContinuousCount;
    };

    static constexpr unsigned bitOf(SelectType type) { return 1U << static_cast<unsigned>(type); }

    List<SelectType> _types;
    bool _hasTypes = false;
    unsigned _typeTable = 0;
    std::optional<PriorityValues> _priorityValues;
};

} // namespace quorvik::engine
