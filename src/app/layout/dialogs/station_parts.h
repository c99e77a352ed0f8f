#pragma once

#include "base/ref.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvik::models {
class Product;
class Project;
class Station;
class StationStatus;
class Tooling;
} // namespace quorvik::models

namespace quorvik::app {

/// One row of a station's part grid: a part that enters or leaves the station, or a product that arrives from
/// (or is finished by) a final process, with its initial stock and buffer size on that side. Not the process
/// editor's row of the same name.
struct IOPart
{
    /// The text id of a row that stands for a product.
    static constexpr const char* PRODUCTION_ID = "(Production)";

    std::string Id;
    std::string Name;
    /// The product a "(Production)" row stands for.
    Ptr<models::Product> Product;
    std::optional<int> Initial;
    std::optional<int> BufferSize;
    bool InitParseError = false;
    bool BuffParseError = false;
};

/// One row of the tooling grid: whether the tooling is set up on the station when a run starts.
struct InitialToolings
{
    std::string Name;
    bool IsSet = false;
    Ptr<models::Tooling> Tooling;
};

/// What the station's processes take in and put out, and the toolings its activities use.
struct StationParts
{
    std::vector<IOPart> InputParts;
    std::vector<IOPart> OutputParts;
    std::vector<InitialToolings> Toolings;
};

/// The station's initial state for runs: the last one that names it, else a new empty one added to the project.
models::StationStatus& FindOrAddStationStatus(models::Project& project, models::Station& station);

/// The rows of a station, from the project's station activities, in the order in which they are first met.
StationParts CollectStationParts(const models::Project& project, const models::Station& station,
                                 const models::StationStatus& status);

/// Takes each row's stock and buffer size from the inventories of the status (input or output side).
void FillRowValues(const models::StationStatus& status, std::vector<IOPart>& rows, bool inputSide);

/// The rows sorted by name for people, rows of one name keeping their order.
std::vector<IOPart> SortedByName(std::vector<IOPart> rows);

/// Writes one row into the inventories of the status: adds an inventory for a row with a value other than 0,
/// updates a found one, and removes one that is left with nothing on either side.
void WriteInventory(models::StationStatus& status, const IOPart& row, bool inputSide);

/// The toolings of the checked rows become the status's toolings, in row order.
void WriteToolings(models::StationStatus& status, const std::vector<InitialToolings>& rows);

} // namespace quorvik::app
