/*
 * Describes the activity classes and their parts to the document model, as tables that pair member
 * names with accessors. Each StaticClass builds its table on the first call, in a local static,
 * and returns the same object from then on, so references to it stay valid. Many links appear
 * twice: as a text or index under a written name, and as the object itself, marked as a reference.
 * The four activity classes share the two assignment declarations, which work on members of their
 * common base. A new member of a class has to be added to its table to be part of the description.
 */
#include "models/document/document.h"
#include "models/document/members/declare.h"

namespace quorvik::models {

template <>
ValueType DescribeEnumeration<ToolingCondition>()
{
    // The numbers are given explicitly and do not depend on the order of the lines. They have to
    // agree with the enumerators of ToolingCondition, so a new condition needs its name and its
    // number here.
    return EnumerationType("ToolingCondition", {{"ChangedProduct", 0},
                                                {"StartedWork", 1},
                                                {"CompletedWork", 2},
                                                {"ChangeInAdvance", 3},
                                                {"EndOfLife", 4},
                                                {"InterruptedWork", 5},
                                                {"ResumedWork", 6}});
}

template <>
ValueType DescribeEnumeration<ToolingOperation>()
{
    // NA is -1, which leaves 0 for Set. A zero value is thus a real operation and does not mean
    // that none was chosen.
    return EnumerationType("ToolingOperation", {{"NA", -1}, {"Set", 0}, {"Release", 1}, {"Temporal", 2}});
}

namespace {

// The text form of the assignments, such as ":0,2". The member is called AssignmentsValue but its
// written name is "assignments", so renaming the accessor must leave that string alone if existing
// projects are to be read.
MemberDeclaration declareAssignmentsValue()
{
    return Declare("AssignmentsValue", &Activity::AssignmentsValue, &Activity::SetAssignmentsValue)
        .WrittenAs("assignments");
}

// An assignee can be a group or a single member, so the reference lists both classes. They are
// given as functions and are not called at this point, so putting this declaration together does
// not itself ask for the tables of the two classes.
MemberDeclaration declareAssignments()
{
    return DeclareList("Assignments", &Activity::Assignments)
        .Reference({WorkingHourGroup::StaticClass, Member::StaticClass});
}

} // namespace

const ClassInfo& StationActivity::StaticClass()
{
    // Station, product and process each come as a pair: the value under its lower-case written
    // name, then the resolved object as a reference. Dispersion and Defectives carry a condition
    // that a value of 0 does not meet, and the list of tooling activities carries one that an
    // empty list does not meet. Code that reads a stored activity has to take their absence as
    // normal.
    static const ClassInfo info = Describe<StationActivity>(
        "StationActivity",
        {
            Declare("StationValue", &StationActivity::StationValue, &StationActivity::SetStationValue)
                .WrittenAs("station"),
            Declare("Station", &StationActivity::Station, &StationActivity::SetStation).Reference(),
            Declare("ProductValue", &StationActivity::ProductValue, &StationActivity::SetProductValue)
                .WrittenAs("product"),
            Declare("Product", &StationActivity::Product, &StationActivity::SetProduct).Reference(),
            Declare("ProcessValue", &StationActivity::ProcessValue, &StationActivity::SetProcessValue)
                .WrittenAs("process"),
            Declare("Process", &StationActivity::Process, &StationActivity::SetProcess).Reference(),
            declareAssignmentsValue(),
            declareAssignments(),
            Declare("Headcount", &StationActivity::Headcount, &StationActivity::SetHeadcount),
            Declare("Worktime", &StationActivity::Worktime, &StationActivity::SetWorktime),
            Declare("Dispersion", &StationActivity::Dispersion, &StationActivity::SetDispersion)
                .StoredWhen(when::Positive),
            Declare("Defectives", &StationActivity::Defectives, &StationActivity::SetDefectives)
                .StoredWhen(when::Positive),
            Declare("Position", &StationActivity::Position, &StationActivity::SetPosition),
            Declare("ShowToolingActivities", &StationActivity::ShowToolingActivities,
                    &StationActivity::SetShowToolingActivities),
            Declare("WorkerBehavior", &StationActivity::WorkerBehavior, &StationActivity::SetWorkerBehavior),
            Declare("Behavior", &StationActivity::Behavior, &StationActivity::SetBehavior),
            Declare("Activation", &StationActivity::Activation, &StationActivity::SetActivation),
            Declare("Formula", &StationActivity::Formula, &StationActivity::SetFormula),
            DeclareList("ToolingActivities", &StationActivity::ToolingActivities).StoredWhen(when::NotEmpty),
            DeclareExtendedValue(),
            DeclareExtended(),
        });
    return info;
}

const ClassInfo& ToolingActivity::StaticClass()
{
    // Here the written form of the link is an index, under the name "tooling", next to the Tooling
    // object. Quantity has the condition NotZero where other numbers in these tables have
    // Positive: a quantity of -2 is kept, while a Dispersion of -2 would not be. Condition and
    // Operation use the two enumerations described above.
    static const ClassInfo info = Describe<ToolingActivity>(
        "ToolingActivity",
        {
            Declare("Condition", &ToolingActivity::Condition, &ToolingActivity::SetCondition),
            Declare("ToolingIndex", &ToolingActivity::ToolingIndex, &ToolingActivity::SetToolingIndex)
                .WrittenAs("tooling"),
            Declare("Tooling", &ToolingActivity::Tooling, &ToolingActivity::SetTooling).Reference(),
            Declare("Quantity", &ToolingActivity::Quantity, &ToolingActivity::SetQuantity).StoredWhen(when::NotZero),
            Declare("Operation", &ToolingActivity::Operation, &ToolingActivity::SetOperation),
            declareAssignmentsValue(),
            declareAssignments(),
            Declare("Headcount", &ToolingActivity::Headcount, &ToolingActivity::SetHeadcount),
            Declare("Worktime", &ToolingActivity::Worktime, &ToolingActivity::SetWorktime),
            Declare("Position", &ToolingActivity::Position, &ToolingActivity::SetPosition),
            Declare("WorkerBehavior", &ToolingActivity::WorkerBehavior, &ToolingActivity::SetWorkerBehavior),
            Declare("Behavior", &ToolingActivity::Behavior, &ToolingActivity::SetBehavior),
            Declare("Activation", &ToolingActivity::Activation, &ToolingActivity::SetActivation),
            DeclareExtendedValue(),
            DeclareExtended(),
        });
    return info;
}

const ClassInfo& TransportActivity::StaticClass()
{
    // Station and process are declared for both ends of the transport, the far end with the prefix
    // Next, while the product is declared once. Each of these five links has a value with a
    // written name and a reference. The time of the work is TransferTime here, not Worktime as in
    // the station and tooling activities.
    static const ClassInfo info = Describe<TransportActivity>(
        "TransportActivity",
        {
            Declare("Enabled", &TransportActivity::Enabled, &TransportActivity::SetEnabled),
            Declare("ProductValue", &TransportActivity::ProductValue, &TransportActivity::SetProductValue)
                .WrittenAs("product"),
            Declare("Product", &TransportActivity::Product, &TransportActivity::SetProduct).Reference(),
            Declare("StationValue", &TransportActivity::StationValue, &TransportActivity::SetStationValue)
                .WrittenAs("station"),
            Declare("Station", &TransportActivity::Station, &TransportActivity::SetStation).Reference(),
            Declare("ProcessValue", &TransportActivity::ProcessValue, &TransportActivity::SetProcessValue)
                .WrittenAs("process"),
            Declare("Process", &TransportActivity::Process, &TransportActivity::SetProcess).Reference(),
            Declare("NextStationValue", &TransportActivity::NextStationValue, &TransportActivity::SetNextStationValue)
                .WrittenAs("nextStation"),
            Declare("NextStation", &TransportActivity::NextStation, &TransportActivity::SetNextStation).Reference(),
            Declare("NextProcessValue", &TransportActivity::NextProcessValue, &TransportActivity::SetNextProcessValue)
                .WrittenAs("nextProcess"),
            Declare("NextProcess", &TransportActivity::NextProcess, &TransportActivity::SetNextProcess).Reference(),
            Declare("TransferTime", &TransportActivity::TransferTime, &TransportActivity::SetTransferTime),
            declareAssignmentsValue(),
            declareAssignments(),
            Declare("Headcount", &TransportActivity::Headcount, &TransportActivity::SetHeadcount),
            Declare("WorkerBehavior", &TransportActivity::WorkerBehavior, &TransportActivity::SetWorkerBehavior),
            Declare("Behavior", &TransportActivity::Behavior, &TransportActivity::SetBehavior),
            DeclareExtendedValue(),
            DeclareExtended(),
        });
    return info;
}

const ClassInfo& StaticTransportActivity::StaticClass()
{
    // TransportMaterials is marked as unwritten, and the materials are represented in writing by
    // TransportMaterialsValue under the name "transportMaterials". A change to the list therefore
    // has to reach that text as well, or it is not written. TransportWorks has no such text and
    // stands for itself. This activity has no headcount and, unlike the other three, no extended
    // members.
    static const ClassInfo info = Describe<StaticTransportActivity>(
        "StaticTransportActivity",
        {
            declareAssignmentsValue(),
            declareAssignments(),
            Declare("TransportMaterialsValue", &StaticTransportActivity::TransportMaterialsValue,
                    &StaticTransportActivity::SetTransportMaterialsValue)
                .WrittenAs("transportMaterials"),
            DeclareList("TransportMaterials", &StaticTransportActivity::TransportMaterials).Unwritten(),
            DeclareList("TransportWorks", &StaticTransportActivity::TransportWorks),
            Declare("WorkerBehavior", &StaticTransportActivity::WorkerBehavior,
                    &StaticTransportActivity::SetWorkerBehavior),
            Declare("Behavior", &StaticTransportActivity::Behavior, &StaticTransportActivity::SetBehavior),
            Declare("Activation", &StaticTransportActivity::Activation, &StaticTransportActivity::SetActivation),
        });
    return info;
}

const ClassInfo& TransportMaterial::StaticClass()
{
    // Both members are declared with a single accessor and no setter, unlike the members of the
    // activities.
    static const ClassInfo info =
        Describe<TransportMaterial>("TransportMaterial", {
                                                             Declare("Id", &TransportMaterial::Id),
                                                             Declare("Name", &TransportMaterial::Name),
                                                         });
    return info;
}

const ClassInfo& TransportWork::StaticClass()
{
    // A location and the stops of a route can each be a port or a node, so both references list
    // the two classes. Both also have a text form, "location" and "routeItems". Operations is a
    // plain list without a text form; its items are described by the table of Operation below.
    static const ClassInfo info = Describe<TransportWork>(
        "TransportWork",
        {
            Declare("LocationValue", &TransportWork::LocationValue, &TransportWork::SetLocationValue)
                .WrittenAs("location"),
            Declare("Location", &TransportWork::Location, &TransportWork::SetLocation)
                .Reference({Port::StaticClass, Node::StaticClass}),
            Declare("Routing", &TransportWork::Routing, &TransportWork::SetRouting),
            Declare("RouteItemsValue", &TransportWork::RouteItemsValue, &TransportWork::SetRouteItemsValue)
                .WrittenAs("routeItems"),
            DeclareList("RouteItems", &TransportWork::RouteItems).Reference({Port::StaticClass, Node::StaticClass}),
            DeclareList("Operations", &TransportWork::Operations),
        });
    return info;
}

const ClassInfo& Operation::StaticClass()
{
    // All four numbers are stored on condition that they are positive. An operation that loads 5
    // in 10 seconds and unloads nothing keeps Load and LoadTime and leaves out the other two, so a
    // missing number has to be read as nothing to do, not as an error.
    static const ClassInfo info =
        Describe<Operation>("Operation", {
                                             Declare("Load", &Operation::Load).StoredWhen(when::Positive),
                                             Declare("LoadTime", &Operation::LoadTime).StoredWhen(when::Positive),
                                             Declare("Unload", &Operation::Unload).StoredWhen(when::Positive),
                                             Declare("UnloadTime", &Operation::UnloadTime).StoredWhen(when::Positive),
                                         });
    return info;
}

} // namespace quorvik::models
