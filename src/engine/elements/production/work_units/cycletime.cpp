/*
 * Supplies execution times either from a formula evaluated per order or from a random draw held
 * ready in _nexttime. GetNextTime hands out the held draw and replaces it at once, while a formula
 * bypasses the draws.
 */
#include "engine/elements/production/work_units/cycletime.h"

#include "engine/elements/production/expressions/wt_calculator.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

Cycletime::Cycletime(DistributionType type, double mean, double variation, std::string_view formula,
                     Ptr<Placement> place, CpnModel& model)
    : Cycletime(type, mean, variation,
                !formula.empty() && model.IsBatchProcessingForEachOrder() ? MakeRef<WtCalculator>(model, place, formula)
                                                                          : nullptr)
{
}

// A negative variation becomes 0. The draw reads Type, Mean and Variation, so _nexttime must stay
// declared after them.
Cycletime::Cycletime(DistributionType type, double mean, double variation, Ref<WtCalculator> formula)
    : Mean(mean), Variation(variation >= 0.0 ? variation : 0.0), Type(type), _formula(std::move(formula)),
      _nexttime(draw())
{
}

double Cycletime::GetFormulaTime(int orderIndex) const
{
    return _formula ? _formula->Evaluate(orderIndex) : Mean;
}

double Cycletime::GetNextTime(int orderIndex, double rate, bool isBatch)
{
    if (_formula)
        return _formula->Evaluate(orderIndex);
    // The rate scales only the value handed out: a held 10 with rate 3 gives 30.
    const double time = isBatch ? rate * _nexttime : _nexttime;
    _nexttime = draw();
    return time;
}

Ref<Cycletime> Cycletime::Clone(CpnModel& clonedModel, Ptr<Placement> clonedPlace) const
{
    // The copy draws its own first time; the one held here is not passed on.
    return MakeRef<Cycletime>(Type, Mean, Variation, _formula ? _formula->Clone(clonedModel, clonedPlace) : nullptr);
}

double Cycletime::draw() const
{
    return RandomExtensions::Next(Type, Mean, Variation);
}

} // namespace quorvik::engine
