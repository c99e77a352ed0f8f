/*
 * Provides a ready model of one product made in two steps at two stations, for tests that call
 * model elements directly. The member initialisers create the stations first; the constructor body
 * then attaches the result, enters the product and its processes, and links them. Tests add their
 * own part tokens with makePart.
 */
#pragma once

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>

namespace quorvik::engine {

/// A model that is never run and whose clock stands at 100: gears are cut at the saw and then fitted at the bench.
class TwoStepLine : public testing::Test
{
protected:
    TwoStepLine()
    {
        model.SetResult(result);
        model.Pbom().InsertMasterProduct("Gear"_sym, 10, 0, false);
        addProcess(cut, "P:0"_sym, "Cut"_sym, saw);
        addProcess(fit, "P:1"_sym, "Fit"_sym, bench);
        // The product must already be entered, since the lookup is dereferenced. The list puts
        // cutting before fitting.
        model.Pbom().InquireProduct("Gear"_sym)->SetProcessIds({cut, fit});
    }

    // Serials start at 1 and rise with each call, so parts of the same name still differ within a
    // test.
    Ref<CpnToken> makePart(Symbol name, Symbol preProcess, Symbol postProcess)
    {
        const auto token = MakeRef<CpnToken>(name, ++_lastSerial, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>(name, preProcess, postProcess));
        return token;
    }

    // Declared before the model that is handed it, so it outlives the model.
    models::RenderingResult result{models::ExecMode::All};
    CpnModel model{{.Project = "Works", .SimulationStartTime = 100}};
    const Symbol cut = "cut"_sym;
    const Symbol fit = "fit"_sym;
    // The initialiser calls addStation, which uses the model, so both stations must stay declared
    // below it.
    const Ptr<Station> saw = addStation("saw"_sym, "Saw"_sym, "L1:0"_sym);
    const Ptr<Station> bench = addStation("bench"_sym, "Bench"_sym, "L1:1"_sym);

private:
    Ptr<Station> addStation(Symbol id, Symbol name, Symbol outputId)
    {
        constexpr int UNLIMITED = -1;
        const auto station = model.Make<WorkStation>(id, name, "L1"_sym, outputId, UNLIMITED, UNLIMITED, UNLIMITED, 1,
                                                     0, 0, 1, 1, "", "", model);
        return model.WorkStations().Add(id, station);
    }

    void addProcess(Symbol id, Symbol projectId, Symbol name, Ptr<Station> station)
    {
        // The station appears twice, as the key of Placements and inside the placement itself, and
        // the two must agree.
        const auto placement = MakeRef<Placement>();
        placement->Station = station;
        model.Pbom().Insert({.LayoutId = "L1"_sym,
                             .PrdProcId = projectId,
                             .Id = id,
                             .ProductName = "Gear"_sym,
                             .Placements = {{station, {placement}}},
                             .Name = name});
    }

    int _lastSerial = 0;
};

} // namespace quorvik::engine
