/*
 * Brings a small plant to the point in its conversion where the order book can be made, so that a
 * test can call createBRBOM() at once. A test describes the plant through `factory`, calls
 * prepare(), may add further tables to cv(), and afterwards reads the result through book() and
 * node(). Those accessors work only after prepare(), as the conversion and the model are empty
 * until then.
 */
#pragma once

#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quorvik::engine::convert {

/// A project from the factory builder with what its conversion has made before the order book: a work station for
/// each station of the hall, and the station activities by process.
class ConvertedFlow : public testing::Test
{
protected:
    /// Call once the factory is complete. Every station gets `units` work units.
    Conversion& prepare(int units = 1)
    {
        project = factory.Build();
        // The old conversion was built on the old model, so it is dropped before the model is
        // replaced. This lets a test prepare twice.
        conversion.reset();
        tables = {};
        _model = std::make_unique<CpnModel>(ModelSettings{});
        CpnModel& model = *_model;
        conversion.emplace(*project, model, tables);
        conversion->LayoutTable.Add(factory.Hall(), "0"_sym);
        for (const Ref<models::Station>& station : factory.Hall().Stations()) {
            const Symbol id = createUniqueId("0"_sym, *station);
            const auto engine = model.Make<WorkStation>(id, ToSymbol(station->Name()), "0"_sym, id, -1, -1, -1, units,
                                                        station->X(), station->Y(), 1.0, 1.0, "", "", model);
            model.WorkStations().Add(id, engine);
            conversion->StationTable.Add(station, engine);
        }
        for (const Ref<models::StationActivity>& activity : project->StationActivities()) {
            // The table is keyed by the process, so an activity without one has no place in it.
            // Several activities of one process share a list.
            if (activity->Process())
                conversion->StationActivities.GetOrAdd(createUniqueProductionProcessId(""_sym, *activity->Process()))
                    .push_back(activity.Get());
        }
        return *conversion;
    }

    Conversion& cv() { return *conversion; }
    CpnModel& model() { return *_model; }
    BRBOM& book() { return model().EngineeringBom(); }
    PbomNode& node(std::string_view id) { return *book().Pbom().Item(Symbol(id)); }
    Station& stationOf(const std::string& name) { return *cv().StationTable.At(factory.StationNamed(name)); }

    static List<std::string> idsOf(const PartArray& parts)
    {
        List<std::string> ids;
        for (const Ref<Part>& part : parts)
            ids.push_back(part->Id.Text());
        return ids;
    }

    test::FactoryBuilder factory;
    Ref<models::Project> project;
    AssetTables tables;
    // Optional because it needs the project and the model, which exist only once prepare() has
    // run.
    std::optional<Conversion> conversion;

private:
    std::unique_ptr<CpnModel> _model;
};

} // namespace quorvik::engine::convert
