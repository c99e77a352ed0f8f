#pragma once

#include "engine/elements/production/work_units/workshop.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace quorvik::engine {

/// Stands in for the converter: product P is worked 10 s at S1 and then 20 s at S2, three times.
///
/// It counts its conversions, and can be told to fail or to hand out a model with another goal.
class LineConverter
{
public:
    LineConverter()
    {
        WorkStation& first = _shop.AddStation("S1");
        WorkStation& second = _shop.AddStation("S2");
        _shop.AddGoal("P", 3);
        _shop.AddProcess("P", "P:0", first, 10.0, {}, {Workshop::Link("x", "P:0", "P:1")});
        _shop.AddProcess("P", "P:1", second, 20.0, {Workshop::Link("x", "P:0", "P:1")});
        _shop.Model().CreateLayoutDesc(Workshop::LayoutId(), 0.0, 0.0, UnitOfLength::m);
        _shop.Model().CreateTimeShiftHeader();
        _shop.Prepare();
    }

    /// A converter that hands out a copy of the line, as the conversion of `project` would.
    ConvertFunction Function()
    {
        return [this](const std::stop_token& token, models::Project& /*project*/, models::RenderingResult& result,
                      std::optional<std::int64_t> /*room*/) {
            ++Conversions;
            if (token.stop_requested())
                throw CancelledError();
            if (Fails)
                throw Error("The project cannot be converted.");
            result.Project = "Line";
            result.Layouts = {models::LayoutInfo{.Id = Workshop::LayoutId(), .Name = "Hall"_sym}};
            return _shop.Model().Clone(result);
        };
    }

    std::atomic<int> Conversions = 0;
    std::atomic<bool> Fails = false;

private:
    Workshop _shop;
};

/// Checks the summary of a run of the line: three pieces of P, the first two by 60 s and the last at 70 s, 20 to
/// 30 s apart, with its two stations in the order of their ids and a lead time for each piece.
inline void ExpectTheLineSummedUp(const models::RenderingResult& result)
{
    using testing::ElementsAre;
    EXPECT_EQ(result.BaseResult.value().Period, 70.0);
    EXPECT_EQ(result.BaseResult.value().Production, 3);
    EXPECT_THAT(result.Summary.Times, ElementsAre(0.0, 60.0, 70.0));
    const models::ProductInfo& product = result.Summary.Products.At("P"_sym);
    EXPECT_THAT(product.Productions, ElementsAre(0, 2, 3));
    EXPECT_EQ(product.MaxPitch, 30.0);
    EXPECT_EQ(product.MinPitch, 20.0);
    EXPECT_DOUBLE_EQ(product.AveragePitch.value(), 70.0 / 3);
    EXPECT_THAT(result.Summary.StationStatuses.Keys(), ElementsAre("S1"_sym, "S2"_sym));
    EXPECT_EQ(result.LeadTimes.Count(), 3);
}

} // namespace quorvik::engine
