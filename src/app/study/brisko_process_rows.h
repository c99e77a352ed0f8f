#pragma once

#include "app/study/brisko_line.h"
#include "app/study/brisko_process_parameter.h"
#include "base/list.h"
#include "base/ref.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::models {
class InOut;
class Inventory;
class Part;
class Process;
class Project;
class Station;
class StationActivity;
} // namespace quorvik::models

namespace quorvik::app {

using BriskoProcessRow = std::shared_ptr<BriskoProcessParameter>;

/// Which processes take or give which parts at which station: station view name, then part key, then the name of
/// the process once per use. Both levels keep the order in which they were first met.
class PartUseMap
{
public:
    using Parts = std::vector<std::pair<std::string, std::vector<std::string>>>;

    /// The station's entry, made empty when it is met for the first time.
    Parts& Station(const std::string& stationViewName);
    static std::vector<std::string>& Part(Parts& parts, const std::string& partKey);

    auto begin() const { return _stations.begin(); }
    auto end() const { return _stations.end(); }

private:
    std::vector<std::pair<std::string, Parts>> _stations;
};

/// Turns the processes of the studied line into the rows of the process table: one row per station activity of
/// each process, with its times and the stocks and buffer sizes of the station's initial state for the parts the
/// process takes and gives. It warns about the structures the study cannot take over.
class BriskoProcessRows
{
public:
    explicit BriskoProcessRows(const models::Project& project) : _project(project) {}

    /// The rows of the line that the first processes start, in line order; warnings are appended.
    std::vector<BriskoProcessRow> CalcProcessParameters(const std::vector<ProductProcessInfo>& topProcesses,
                                                        std::vector<std::string>& warnings) const;

    /// What the process takes: its own inputs, then every output of the project's processes that leads to it.
    List<Ref<models::InOut>> makeProcessInputs(const models::Process& process) const;

    /// Records that the process takes or gives each part of the lines at the station.
    static void MakeStationActivityInOutPartList(const std::string& stationViewName,
                                                 const List<Ref<models::InOut>>& lines, const std::string& processName,
                                                 PartUseMap& uses);
    /// One warning of the key's text for each part that more than one use of a station takes (or gives).
    static void checkPartsUsedByMultipleProcess(const PartUseMap& uses, const char* key,
                                                std::vector<std::string>& warnings);
    /// One warning for each station of the project that carries more than one activity.
    void checkStationAssociatedWithMultipleProcess(std::vector<std::string>& warnings) const;

    /// "description(name)" for a station with a description, even an empty one; else its name.
    static std::string GetStationViewName(const models::Station& station);

    /// The key a part is known by in the use maps and the initial states: its id, or for a product's part, which
    /// has none, its shown name ("[product]").
    static std::string PartKey(const models::Part& part);
    /// Whether an inventory of the initial state stands for the part.
    static bool SamePart(const models::Part& a, const models::Part& b);

private:
    BriskoProcessRow makeRow(const ProductProcessInfo& entry, const models::Station& station,
                             const models::StationActivity& activity, const List<Ref<models::InOut>>& inputs) const;

    const models::Project& _project;
};

} // namespace quorvik::app
