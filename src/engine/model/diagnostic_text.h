#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace quorvik::engine {

class CpnModel;

/// Texts that summarise or dump the state of a model, for those who look into a run by hand. No run writes them.
class DiagnosticText
{
public:
    explicit DiagnosticText(const CpnModel& model) : _model(model) {}

    /// The key figures as plain lines, under "$$Mining".
    std::string createMinResultString() const;
    /// The products, processes and parts of the model, tab-separated.
    std::string CreateDebugString() const;
    /// The guard timings of the transitions, tab-separated.
    std::string CreateProcessTimeString() const;
    /// The reports of the agent controllers, one after another.
    std::string OutputBaseAgentControllerInfo() const;
    /// The stations whose names put them in the line; the entry is absent when there are none.
    void CollectLineMembers(Symbol lineName, SlotMap<Symbol, std::optional<List<Symbol>>>& table) const;
    /// One line of the plant's production and rates, when a station-level change is due.
    void OutputPlantStatus(double time, std::string& text) const;
    void SaveOrderProductTimeStringToFile(std::ostream& writer) const;
    void SavePartStringToFile(std::ostream& writer) const;
    /// The process and activity status series as text.
    void outputActivityStatuses(std::string& text) const;

private:
    const CpnModel& _model;
};

} // namespace quorvik::engine
