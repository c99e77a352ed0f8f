/*
 * Builds the class descriptions of a project's rendering condition, from its parameters and
 * production schedules down to orders, station states and inventories. Each table is made once, on
 * the first call, and shared afterwards. Products, processes, stations and parts are declared both
 * as the value written to the file and as the object it stands for. Store conditions keep empty
 * lists and stocks that are not positive out of the file.
 */
#include "models/document/document.h"
#include "models/document/members/declare.h"

namespace quorvik::models {

namespace {

// Looks at the order's list of stations, not at the text that would be written. The cast to a
// reference throws std::bad_cast for any other owner, so this condition fits only the table of
// Order.
bool orderHasStations(const WriteCase& member)
{
    return !dynamic_cast<const Order&>(member.owner).Stations().IsEmpty();
}

} // namespace

// The parameters are a single object with a setter, while schedules and station states are lists
// that are changed through their getters. Moving an entry changes the order of reading, so the
// index must stay below the schedules.
const ClassInfo& RenderingCondition::StaticClass()
{
    static const ClassInfo info = Describe<RenderingCondition>(
        "RenderingCondition",
        {
            Declare("RenderingParameters", &RenderingCondition::RenderingParameters,
                    &RenderingCondition::SetRenderingParameters)
                .EditBelowOnly(),
            DeclareList("ProductionSchedules", &RenderingCondition::ProductionSchedules)
                .EditBelowOnly()
                .StoredWhen(when::NotEmpty),
            // Members are read in this order, and the index is accepted only when its plan is there.
            Declare("ProductionScheduleIndex", &RenderingCondition::ProductionScheduleIndex,
                    &RenderingCondition::SetProductionScheduleIndex)
                .Ignore(),
            DeclareList("StationStatus", &RenderingCondition::StationStatus).EditBelowOnly().StoredWhen(when::NotEmpty),
        });
    return info;
}

// Seed is the one parameter kept out of the written form and marked internal; the other five are
// declared plainly.
const ClassInfo& RenderingParameters::StaticClass()
{
    static const ClassInfo info = Describe<RenderingParameters>(
        "RenderingParameters", {
                                   Declare("StartTime", &RenderingParameters::StartTime),
                                   Declare("Period", &RenderingParameters::Period),
                                   Declare("Sampling", &RenderingParameters::Sampling),
                                   Declare("DataInterval", &RenderingParameters::DataInterval),
                                   Declare("Seed", &RenderingParameters::Seed).Unwritten().Internal(),
                                   Declare("CurrentTime", &RenderingParameters::CurrentTime),
                               });
    return info;
}

// Goals and orders are independent of each other: a schedule with orders alone stores no goals,
// and an empty schedule stores neither.
const ClassInfo& ProductionSchedule::StaticClass()
{
    static const ClassInfo info = Describe<ProductionSchedule>(
        "ProductionSchedule", {
                                  DeclareList("Goals", &ProductionSchedule::Goals).StoredWhen(when::NotEmpty),
                                  DeclareList("Orders", &ProductionSchedule::Orders).StoredWhen(when::NotEmpty),
                              });
    return info;
}

// ProductValue is the form written as "product", and Product reaches the same link as an object.
// Production belongs to the goal itself and needs no such pair.
const ClassInfo& Goal::StaticClass()
{
    static const ClassInfo info = Describe<Goal>(
        "Goal", {
                    Declare("ProductValue", &Goal::ProductValue, &Goal::SetProductValue).WrittenAs("product"),
                    Declare("Product", &Goal::Product, &Goal::SetProduct).Reference().DisableNew(),
                    Declare("Production", &Goal::Production, &Goal::SetProduction),
                });
    return info;
}

// An order has both a single Station and a list of Stations, written under "station" and
// "stations". The second is stored only when the list holds a station, so an order without any
// gets no empty "stations" entry. Aslot has a condition that always holds and is stored whatever
// its value.
const ClassInfo& Order::StaticClass()
{
    static const ClassInfo info = Describe<Order>(
        "Order", {
                     Declare("ProductValue", &Order::ProductValue, &Order::SetProductValue).WrittenAs("product"),
                     Declare("Product", &Order::Product, &Order::SetProduct).Reference().DisableNew(),
                     Declare("Lotsize", &Order::Lotsize, &Order::SetLotsize),
                     Declare("Daytime", &Order::Daytime, &Order::SetDaytime),
                     Declare("DeliveryTime", &Order::DeliveryTime, &Order::SetDeliveryTime),
                     Declare("ProcessValue", &Order::ProcessValue, &Order::SetProcessValue).WrittenAs("process"),
                     Declare("Process", &Order::Process, &Order::SetProcess).Reference().DisableNew(),
                     Declare("StationValue", &Order::StationValue, &Order::SetStationValue).WrittenAs("station"),
                     Declare("Station", &Order::Station, &Order::SetStation).Reference().DisableNew(),
                     Declare("StationsValue", &Order::StationsValue, &Order::SetStationsValue)
                         .WrittenAs("stations")
                         .StoredWhen(orderHasStations),
                     DeclareList("Stations", &Order::Stations).Reference(),
                     Declare("Aslot", &Order::Aslot, &Order::SetAslot).StoredWhen(when::True),
                 });
    return info;
}

// The toolings reach the file through ToolingsValue, under "toolings". The list of objects is
// unwritten, otherwise the same toolings would be stored twice. Inventories and prohibited times
// are left out while they are empty.
const ClassInfo& StationStatus::StaticClass()
{
    static const ClassInfo info = Describe<StationStatus>(
        "StationStatus",
        {
            Declare("StationValue", &StationStatus::StationValue, &StationStatus::SetStationValue).WrittenAs("station"),
            Declare("Station", &StationStatus::Station, &StationStatus::SetStation).Reference().DisableNew(),
            DeclareList("Inventories", &StationStatus::Inventories).StoredWhen(when::NotEmpty),
            Declare("ToolingsValue", &StationStatus::ToolingsValue, &StationStatus::SetToolingsValue)
                .WrittenAs("toolings")
                .StoredWhen(when::NotEmpty),
            DeclareList("Toolings", &StationStatus::Toolings).Unwritten(),
            DeclareList("WorkProhibitedTimes", &StationStatus::WorkProhibitedTimes)
                .Internal()
                .StoredWhen(when::NotEmpty),
        });
    return info;
}

// Stocks are stored only when positive: an input stock of 5 is written, and one of 0 is left out.
// The buffer sizes carry no such condition. Part and Product are separate links, each with its own
// written value.
const ClassInfo& Inventory::StaticClass()
{
    static const ClassInfo info = Describe<Inventory>(
        "Inventory",
        {
            Declare("PartValue", &Inventory::PartValue, &Inventory::SetPartValue).WrittenAs("part"),
            Declare("Part", &Inventory::Part, &Inventory::SetPart).Reference().DisableNew(),
            Declare("ProductValue", &Inventory::ProductValue, &Inventory::SetProductValue).WrittenAs("product"),
            Declare("Product", &Inventory::Product, &Inventory::SetProduct).Reference().DisableNew(),
            Declare("InputStock", &Inventory::InputStock, &Inventory::SetInputStock).StoredWhen(when::Positive),
            Declare("InputBufferSize", &Inventory::InputBufferSize, &Inventory::SetInputBufferSize),
            Declare("OutputStock", &Inventory::OutputStock, &Inventory::SetOutputStock).StoredWhen(when::Positive),
            Declare("OutputBufferSize", &Inventory::OutputBufferSize, &Inventory::SetOutputBufferSize),
        });
    return info;
}

} // namespace quorvik::models
