#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <optional>
#include <string>

namespace quorvik::engine {

class BinaryTree;
class CpnModel;
class CpnToken;
class Station;

/// Which parts may take one path where a conveyor branches: only some parts, and none while a station's stock is up
/// to its maximum, until it has fallen back to a lower level.
///
/// Asking whether a part may pass also opens or closes the path, so every question counts.
class AgentPathCondition
{
public:
    /// A text, when there is one, is a condition over the stock of the layout's stations.
    AgentPathCondition(CpnModel& model, Symbol layoutId, std::string_view conditionText);

    void AddTargetPart(Symbol partId);
    /// Watches the station of `fields[0]`, closing at stock `fields[1]` ("MAX" for the buffer's size) and opening
    /// once the stock has fallen by `fields[2]`. Fields that do not make a condition leave the condition as it was.
    void SetBufferCondition(CpnModel& model, Symbol layoutId, const List<std::string>& fields);

    bool IsSatisfied(const CpnToken& token);
    bool IsSatisfiedBufferCondition() const;
    bool IsSatisfyRestartBufferCondition() const;

    Ptr<Station> BufCondStation() const { return _station; }
    Symbol StationId() const;
    bool IsOpen() const { return _state; }
    int MaxStock() const { return _nMaxStock; }
    int Threshold() const { return _nThreshold; }
    const std::optional<SlotSet<Symbol>>& TargetParts() const { return _targetParts; }

    AgentPathCondition Clone(CpnModel& model) const;

private:
    int stock() const;

    bool _state = true;
    std::optional<SlotSet<Symbol>> _targetParts;
    Ref<BinaryTree> _condition;
    Symbol _layoutId;
    std::string _conditionText;
    Ptr<Station> _station;
    int _nMaxStock = 0;
    int _nThreshold = 0;
};

} // namespace quorvik::engine
