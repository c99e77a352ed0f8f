#pragma once

#include "base/symbol.h"

#include <string>

namespace quorvik::engine {

/// What a decision plug-in sees of the running model. An unknown station or process gives 0, "" or false.
class IModel
{
public:
    virtual ~IModel() = default;

    virtual double SystemClock() const = 0;
    virtual int Seed() const = 0;
    virtual double CurrentTime() const = 0;
    virtual Symbol GetStationName(Symbol stationId) const = 0;
    virtual Symbol GetProcessName(Symbol processId) const = 0;
    /// Accepted and ignored.
    virtual void AddStatisticalResult(Symbol key, const std::string& text) = 0;
    /// The station's stock and the parts on their way to it.
    virtual int GetSummaryStockSize(Symbol stationId) = 0;
    /// The shortest remaining life among the tools set for the process.
    virtual double GetToolingLife(Symbol stationId, Symbol processId) = 0;
    virtual double GetSummaryOperationTime(Symbol stationId) = 0;
    virtual double GetWorkTime(Symbol stationId, Symbol processId) = 0;
    virtual double GetRequiredSummarySetupTime(Symbol stationId, Symbol processId) = 0;
    virtual bool HasFreeSpaceInBuffer(Symbol stationId, Symbol partId) = 0;
    /// Whether the station holds an incomplete set of the part; `lot` becomes the number of sets it is behind by.
    virtual bool IsSatisfiedPartConditionStation(Symbol stationId, Symbol processId, Symbol partId, int& lot) = 0;
};

} // namespace quorvik::engine
