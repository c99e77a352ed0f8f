/*
 * Describes a move between two pairs of process and station, optionally with a transfer time and a
 * headcount. Each linked object can be set in two ways: as a live object, or as the text that
 * stands for it, which goes into the same link. Project accepts a move only when the process and
 * station of both ends have parents.
 */
#pragma once

#include "models/document/activities/activity.h"
#include "models/document/core/extended_values.h"
#include "models/document/core/link.h"

namespace quorvik::models {

// Declarations are enough here because the members of these types are used only in the source
// file.
class Process;
class Product;
class Station;

/// The move of one process's output from its station to the next process at the next station.
class TransportActivity : public Activity, public Extensible
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// A disabled transport closes the route.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    /// Only a master product is accepted.
    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    OptionalText ProductValue() const;
    // Stores the text without the check that SetProduct makes.
    void SetProductValue(OptionalText text) { _product.Store(std::move(text)); }
    Ptr<models::Station> Station() const { return _station.Get(); }
    void SetStation(Ptr<models::Station> station);
    OptionalText StationValue() const;
    void SetStationValue(OptionalText text) { _station.Store(std::move(text)); }
    Ptr<models::Process> Process() const { return _process.Get(); }
    void SetProcess(Ptr<models::Process> process);
    OptionalText ProcessValue() const;
    void SetProcessValue(OptionalText text) { _process.Store(std::move(text)); }
    Ptr<models::Station> NextStation() const { return _nextStation.Get(); }
    void SetNextStation(Ptr<models::Station> nextStation);
    OptionalText NextStationValue() const;
    void SetNextStationValue(OptionalText text) { _nextStation.Store(std::move(text)); }
    Ptr<models::Process> NextProcess() const { return _nextProcess.Get(); }
    void SetNextProcess(Ptr<models::Process> nextProcess);
    OptionalText NextProcessValue() const;
    void SetNextProcessValue(OptionalText text) { _nextProcess.Store(std::move(text)); }

    // Absent means that no time was given, which differs from a time of zero.
    std::optional<double> TransferTime() const { return _transferTime; }
    void SetTransferTime(std::optional<double> transferTime) { _transferTime = transferTime; }
    std::optional<int> Headcount() const { return _headcount; }
    void SetHeadcount(std::optional<int> headcount) { _headcount = headcount; }

private:
    // A new move is disabled until SetEnabled is called.
    bool _enabled = false;
    StrongLink<models::Product> _product;
    // The places are linked weakly, unlike the product, so a move does not keep a process or
    // station alive.
    WeakLink<models::Station> _station;
    WeakLink<models::Process> _process;
    WeakLink<models::Station> _nextStation;
    WeakLink<models::Process> _nextProcess;
    std::optional<double> _transferTime;
    std::optional<int> _headcount;
};

} // namespace quorvik::models
