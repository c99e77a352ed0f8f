#pragma once

#include "app/controls/notify_base.h"
#include "app/production/station_info.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <QString>

#include <optional>

namespace quorvik::models {
class Assignee;
class Process;
class Product;
class Station;
class TransportActivity;
} // namespace quorvik::models

namespace quorvik::app {

/// A row of the transport activity table: one hop of parts from a station and process to the next, either a
/// transport activity of the project or a placeholder for a hop that has none yet. The row keeps its own copy of
/// the values; the dialog writes them into the activity (making it for a placeholder) when the user edits them.
class ExtTransportActivity : public Observable
{
public:
    ExtTransportActivity() = default;

    /// The activity the row stands for; none until a placeholder or an added row is first written.
    Ptr<models::TransportActivity> originalActivity;
    bool Enabled = false;
    Ptr<models::Product> Product;
    Ptr<models::Station> Station;
    Ptr<models::Process> Process;
    Ptr<models::Station> NextStation;
    Ptr<models::Process> NextProcess;
    /// The transfer-time text last typed, which decides what is written; none until then.
    std::optional<QString> InputData;
    /// Set when a cell is about to be edited, so that the next transfer-time text is recorded in InputData.
    bool Init = true;
    std::optional<double> TransferTime;
    List<Ref<models::Assignee>> Assignments;
    QString assignments;
    /// Only carried into a new activity.
    std::optional<int> Headcount;
    models::OptionalText WorkerBehavior;
    models::OptionalText Behavior;
    /// The product choices, shared by every row of one drawing.
    const NamedChoices<Ptr<models::Product>>* ProductList = nullptr;
    /// The creation number within one drawing, the last key of the row order.
    int orderIndex = 0;

    /// "description(name)" of the source station.
    QString station() const;
    QString process() const;
    models::OptionalText processId() const;
    /// "description(name)" of the next station; none without one.
    std::optional<QString> nextStation() const;
    models::OptionalText nextStationId() const;
    std::optional<QString> nextProcess() const;
    models::OptionalText nextProcessId() const;
    models::OptionalText stationId() const;

    /// The transfer time as the user's locale writes it; empty when there is none.
    QString transferTime() const;
    /// Records the first text after Init in InputData; the time becomes the number the text reads as, or none.
    void setTransferTime(const QString& text);

    /// A new row for the same hop, enabled and for every product. Unless `hopOnly`, it also takes the assignments,
    /// transfer time and behaviours.
    std::shared_ptr<ExtTransportActivity> clone(int order, bool hopOnly) const;
    /// Whether the two rows stand for the same hop, by the ids of its stations and processes.
    bool SameHop(const ExtTransportActivity& other) const;
};

} // namespace quorvik::app
