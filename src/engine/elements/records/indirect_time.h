#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_types.h"

#include <string>

namespace quorvik::engine {

/// The handling times, one entry per part and phase, of the parts that come from one preceding process.
struct IndirectTime
{
    explicit IndirectTime(Symbol preProcess) : PreProcess(preProcess) {}

    List<double>& TimesOf(CostPhase phase);
    /// The three averages, separated by commas.
    std::string ToString() const;
    IndirectTime Clone() const { return *this; }

    Symbol PreProcess;
    List<double> OutputWaits; ///< Until a carrier loaded the part.
    List<double> Conveys;     ///< Until the next station accepted it.
    List<double> InputWaits;  ///< Until work on it started.
};

} // namespace quorvik::engine
