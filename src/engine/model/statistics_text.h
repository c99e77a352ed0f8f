#pragma once

#include "base/list.h"
#include "base/symbol.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class CpnModel;
class HistoricalData;
class PremiseElement;

/// The statistics of a finished run as sectioned text, written straight from the model. No run writes it.
class StatisticsText
{
public:
    explicit StatisticsText(CpnModel& model) : _model(model) {}

    /// Per station, the label "name(id)" and the id, by label.
    using StationPairs = List<std::pair<Symbol, Symbol>>;
    /// Per worker and tow tractor, its key and then the key and the id, by key.
    using DevicePairs = List<std::pair<Symbol, std::array<Symbol, 2>>>;
    StationPairs createStationKeyValuePairs() const;
    DevicePairs createDeviceKeyValuePairs() const;
    static Symbol addPremiseElementId(const PremiseElement& element);
    std::string CreateStatisticStringOfBrisko();
    std::string CreateStatisticStringOfTarvemo();
    std::string CreateGanttChartString();
    std::string createStatisticStringOfGantt();
    void CreateProjectString(std::string& text) const;
    void CreateProductionString(std::string& text) const;
    void CreateStationString(std::string& text) const;
    void CreateProcessString(std::string& text) const;
    /// Drops from the stations' stock tables the parts that were never in stock.
    void CreateStockString(const StationPairs& stations, std::string& text) const;
    void CreateDeviceRateString(const DevicePairs& devices, std::string& text) const;
    void CreateStationRateString(const StationPairs& stations, std::string& text) const;
    void AddStatusTimes(std::string_view label, const HistoricalData& history, int statusCount, int fallbackStatus,
                        std::string& text) const;
    void CreateStationChartString(const StationPairs& stations, bool withDetail, std::string& detail,
                                  std::string& text);
    void CreateDeviceChartString(const DevicePairs& devices, bool withDetail, std::string& detail, std::string& text);
    void CreateProductionOrderString(std::string& text) const;
    void CreateToolingString(std::string& text) const;

private:
    CpnModel& _model;
};

} // namespace quorvik::engine
