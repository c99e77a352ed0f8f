#pragma once

#include "models/document/activities/activity.h"
#include "models/document/core/extended_values.h"
#include "models/document/core/link.h"

namespace quorvik::models {

class Process;
class Product;
class Station;
class Tooling;

/// When a tooling is handled.
enum class ToolingCondition
{
    ChangedProduct,
    StartedWork,
    CompletedWork,
    ChangeInAdvance,
    EndOfLife,
    InterruptedWork,
    ResumedWork
};

enum class ToolingOperation
{
    NA = -1,
    Set,
    Release,
    Temporal
};

/// Work at a station that takes time and people: a StationActivity or one of its ToolingActivities.
class WorkActivity : public Activity, public Extensible
{
public:
    std::optional<int> Headcount() const { return _headcount; }
    void SetHeadcount(std::optional<int> headcount) { _headcount = headcount; }
    std::optional<double> Worktime() const { return _worktime; }
    void SetWorktime(std::optional<double> worktime) { _worktime = worktime; }
    /// Where the workers stand, as "x,y" from the station.
    const OptionalText& Position() const { return _position; }
    void SetPosition(OptionalText position) { _position = std::move(position); }
    /// The condition under which the work may start.
    const OptionalText& Activation() const { return _activation; }
    void SetActivation(OptionalText activation) { _activation = std::move(activation); }

private:
    std::optional<int> _headcount;
    std::optional<double> _worktime;
    OptionalText _position;
    OptionalText _activation;
};

/// A set-up around the work of a station activity, which may set or release a tooling.
class ToolingActivity : public WorkActivity
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    ToolingCondition Condition() const { return _condition; }
    void SetCondition(ToolingCondition condition) { _condition = condition; }
    Ptr<models::Tooling> Tooling() const { return _tooling.Get(); }
    void SetTooling(Ptr<models::Tooling> tooling);
    int ToolingIndex() const;
    void SetToolingIndex(int index) { _tooling.Store(index); }
    int Quantity() const { return _quantity; }
    void SetQuantity(int quantity) { _quantity = quantity; }

    /// NA while there is no tooling.
    ToolingOperation Operation() const { return Tooling() ? _operation : ToolingOperation::NA; }
    void SetOperation(ToolingOperation operation) { _operation = operation; }

private:
    ToolingOperation _operation = ToolingOperation::NA;
    ToolingCondition _condition = ToolingCondition::ChangedProduct;
    StrongLink<models::Tooling, int> _tooling;
    int _quantity = 0;
};

/// A process done at a station, for one product or for all.
class StationActivity : public WorkActivity
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<models::Station> Station() const { return _station.Get(); }
    void SetStation(Ptr<models::Station> station);
    OptionalText StationValue() const;
    void SetStationValue(OptionalText text) { _station.Store(std::move(text)); }
    /// Only a master product is accepted.
    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    OptionalText ProductValue() const;
    void SetProductValue(OptionalText text) { _product.Store(std::move(text)); }
    Ptr<models::Process> Process() const { return _process.Get(); }
    void SetProcess(Ptr<models::Process> process);
    OptionalText ProcessValue() const;
    void SetProcessValue(OptionalText text) { _process.Store(std::move(text)); }

    double Dispersion() const { return _dispersion; }
    void SetDispersion(double dispersion) { _dispersion = dispersion; }
    double Defectives() const { return _defectives; }
    void SetDefectives(double defectives) { _defectives = defectives; }
    bool ShowToolingActivities() const { return _showToolingActivities; }
    void SetShowToolingActivities(bool showToolingActivities) { _showToolingActivities = showToolingActivities; }
    /// A formula for the work time.
    const OptionalText& Formula() const { return _formula; }
    void SetFormula(OptionalText formula) { _formula = std::move(formula); }
    ObjectList<ToolingActivity>& ToolingActivities() { return _toolingActivities; }
    const ObjectList<ToolingActivity>& ToolingActivities() const { return _toolingActivities; }

private:
    WeakLink<models::Station> _station;
    StrongLink<models::Product> _product;
    WeakLink<models::Process> _process;
    double _dispersion = 0;
    double _defectives = 0;
    bool _showToolingActivities = false;
    OptionalText _formula;
    ObjectList<ToolingActivity> _toolingActivities;
};

} // namespace quorvik::models
