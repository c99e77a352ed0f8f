#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "models/results/base_info.h"
#include "models/results/id_text.h"

#include <optional>
#include <string>

namespace quorvik::models {

/// A moving item in a snapshot: an asset, a tool or a part.
struct DynamicItemLog : BaseInfo
{
    double X = 0;
    double Y = 0;
    std::optional<double> Angle;
    /// What carries or holds the item.
    Symbol Owner;
    IdText PersonalId;
    std::optional<int> Status;
};

/// A station in a snapshot.
struct StaticItemLog : BaseInfo
{
    int FrontBufInventory = 0;
    int WorkInBufInventory = 0;
    int BackBufInventory = 0;
    int Production = 0;
    Symbol Module;
    Symbol Product;
    Symbol Process;
    int Status = 0;
};

/// Where every part is at one instant.
struct PartLog
{
    explicit PartLog(double time = 0) : Time(time) {}

    double Time;
    List<DynamicItemLog> Parts;
};

/// The stations, assets and tools whose state changed at one instant, and the plant's figures then.
struct StatusLog
{
    explicit StatusLog(double time = 0) : Time(time) {}

    double Time;
    std::optional<int> Production;
    std::optional<double> OperationRateOfStations;
    std::optional<double> OperationRateOfAssets;
    List<StaticItemLog> Stations;
    List<DynamicItemLog> Assets;
    List<DynamicItemLog> Toolings;
};

/// The route of one part through one layout; every list holds one entry per stop.
struct PartFlowLog
{
    PartFlowLog() = default;
    PartFlowLog(Symbol partId, IdText personalId) : PartId(partId), PersonalId(personalId) {}

    Symbol PartId;
    IdText PersonalId;
    /// The part that this one went into at its last stop.
    IdText NextPersonalId;
    List<Symbol> Products;
    List<Symbol> Processes;
    List<Symbol> Stations;
    /// The layout of the station that follows the last stop.
    Symbol NextLayoutId;
    List<Symbol> NextStations;
    List<std::optional<double>> ArrivedTimes;
    List<std::optional<double>> StartWorkTimes;
    List<std::optional<double>> EndWorkTimes;
    List<std::optional<double>> DepartureTimes;
    /// The part's user parameters, where it has any.
    List<std::optional<std::string>> Options;
};

} // namespace quorvik::models
