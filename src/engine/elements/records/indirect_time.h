#pragma once

#include "base/list.h"
#include "base/symbol.h"

#include <string>

namespace quorvik::engine {

/// The three phases of a part's way from one process to the next, each named for the event that ends it.
enum class IndirectPhase
{
    LOAD,    ///< Waiting at the output until a carrier loads it.
    RECEIVE, ///< Being carried until the next station accepts it.
    WORK,    ///< Waiting at the input until work on it starts.
};

/// The handling times, one entry per part and phase, of the parts that come from one preceding process.
struct IndirectTime
{
    explicit IndirectTime(Symbol preProcess) : PreProcess(preProcess) {}

    List<double>& TimesOf(IndirectPhase phase);
    /// The three averages, separated by commas.
    std::string ToString() const;
    IndirectTime Clone() const { return *this; }

    Symbol PreProcess;
    List<double> OutputWaits;
    List<double> Conveys;
    List<double> InputWaits;
};

} // namespace quorvik::engine
