#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "engine/support/randomizer.h"

#include <string_view>

namespace quorvik::engine {

class CpnModel;
class Placement;
class WtCalculator;

/// How long one execution takes: a random time, or in batch mode a formula over the lot size.
///
/// The random time is drawn one execution ahead, so making or cloning one takes a number from the model's generator.
class Cycletime
{
public:
    /// The formula counts only in a model that processes in batches; a syntax error in it is thrown.
    Cycletime(DistributionType type, double mean, double variation, std::string_view formula, Ptr<Placement> place,
              CpnModel& model);
    Cycletime(DistributionType type, double mean, double variation, Ref<WtCalculator> formula = {});
    Cycletime(const Cycletime&) = delete;
    Cycletime& operator=(const Cycletime&) = delete;

    double Mean;
    double Variation;
    DistributionType Type;

    bool IsFromulaSetting() const { return static_cast<bool>(_formula); }
    /// The formula's value for the order, or the mean.
    double GetFormulaTime(int orderIndex) const;
    /// The time of the execution that starts now. In batch mode a random time is scaled by `rate`.
    double GetNextTime(int orderIndex, double rate, bool isBatch);

    Ref<Cycletime> Clone(CpnModel& clonedModel, Ptr<Placement> clonedPlace) const;

private:
    double draw() const;

    Ref<WtCalculator> _formula;
    double _nexttime;
};

} // namespace quorvik::engine
