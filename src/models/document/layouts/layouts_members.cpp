/*
 * Builds the run-time descriptions by which layouts, placements and modules are stored and edited.
 * Each StaticClass keeps a local static that is built on the first call and returned by reference
 * afterwards. A table entry ties a name to a getter and, where there is one, a setter; the calls
 * chained to it say when the member is written, under which name, and how it refers to other
 * objects. Where a condition leaves out a default, reading it back depends on the initial value in
 * the class, so the two must change together.
 */
#include "models/document/document.h"
#include "models/document/members/declare.h"

namespace quorvik::models {

// Pairs each unit's text with its number. A new layout starts with UnitOfLength::m, listed here as
// 2.
template <>
ValueType DescribeEnumeration<UnitOfLength>()
{
    return EnumerationType("UnitOfLength", {{"mm", 0}, {"cm", 1}, {"m", 2}, {"km", 3}});
}

// The numbers follow the order of the enumerators in module.h, which start at 0. An enumerator
// inserted in the middle shifts the later ones, and this list has to be changed with it.
template <>
ValueType DescribeEnumeration<Mapping::MappingType>()
{
    return EnumerationType("MappingType", {{"Equal", 0}, {"Inbound", 1}, {"Outbound", 2}});
}

namespace {

// Keeps the usual cell size out of the stored layout: 0.5 is written, 1.0 is not. The exact
// comparison works because 1.0 has an exact binary form and is the very value that Layout starts
// with.
bool notOne(const WriteCase& member)
{
    return member.value != 1.0;
}

// Decides by the form being written and not by the value, so the same picture can be stored with
// its bytes in one form and without them in another.
bool imageDataWanted(const WriteCase& member)
{
    return member.form.includeBackgroundImageData;
}

// Hands over the functions themselves, not their results. Port's own table calls this while Port's
// static is still being built; calling Port::StaticClass() here would enter that initialisation
// again, which C++ leaves undefined.
List<ClassHandle> portOrNode()
{
    return {Port::StaticClass, Node::StaticClass};
}

} // namespace

// Parent is unwritten because the project already holds the layout, and writing it would lead back
// to the start. Updated has no setter and is unwritten, since it is computed from UpdatedLong,
// which is stored as "updated". Snap is written when it is false, Selected when it is true. Empty
// lists are left out, so a layout without stations has no entry for them.
const ClassInfo& Layout::StaticClass()
{
    static const ClassInfo info = Describe<Layout>(
        "Layout", {
                      Declare("Parent", &Layout::Parent, &Layout::SetParent).Unwritten().Ignore().Internal(),
                      Declare("Id", &Layout::Id, &Layout::SetId).Internal(),
                      Declare("Geometry", &Layout::Geometry, &Layout::SetGeometry).Unwritten().Ignore(),
                      Declare("ParentId", &Layout::ParentId, &Layout::SetParentId).Internal(),
                      Declare("ModuleName", &Layout::ModuleName, &Layout::SetModuleName).Internal(),
                      Declare("UpdatedLong", &Layout::UpdatedLong, &Layout::SetUpdatedLong).WrittenAs("updated"),
                      Declare("Updated", &Layout::Updated).Unwritten().Ignore(),
                      Declare("Name", &Layout::Name, &Layout::SetName).Mandatory(),
                      Declare("Desc", &Layout::Desc, &Layout::SetDesc).StoredWhen(when::NotBlank),
                      Declare("Size", &Layout::Size, &Layout::SetSize),
                      Declare("Unit", &Layout::Unit, &Layout::SetUnit).Ignore(),
                      Declare("CellSize", &Layout::CellSize, &Layout::SetCellSize).StoredWhen(notOne),
                      Declare("Snap", &Layout::Snap, &Layout::SetSnap).StoredWhen(when::False),
                      Declare("Selected", &Layout::Selected, &Layout::SetSelected).Ignore().StoredWhen(when::True),
                      Declare("Background", &Layout::Background, &Layout::SetBackground).ReferOnly(),
                      DeclareList("ParentPorts", &Layout::ParentPorts).Ignore().StoredWhen(when::NotEmpty),
                      DeclareList("Stations", &Layout::Stations).EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("Nodes", &Layout::Nodes).EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("Annotations", &Layout::Annotations).EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("Spaces", &Layout::Spaces).Ignore().EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("StaticTransportActivities", &Layout::StaticTransportActivities)
                          .EditBelowOnly()
                          .StoredWhen(when::NotEmpty),
                      DeclareExtendedValue(),
                      DeclareExtended(),
                  });
    return info;
}

// Holds what all placements share, so the tables that name PlacementBase as their base leave these
// members out. The base description is passed as the result of a call, which means that
// DocumentObject's is complete before this one is built. Id has no setter and is unwritten, so it
// cannot be restored through this table.
const ClassInfo& PlacementBase::StaticClass()
{
    static const ClassInfo info =
        DescribeClass("PlacementBase", DocumentObject::StaticClass(),
                      {
                          Declare("Id", &PlacementBase::Id).Unwritten().Ignore(),
                          Declare("Name", &PlacementBase::Name, &PlacementBase::SetName).Mandatory(),
                          Declare("Hidden", &PlacementBase::Hidden, &PlacementBase::SetHidden).Ignore(),
                          Declare("Color", &PlacementBase::Color, &PlacementBase::SetColor),
                          DeclareExtendedValue(),
                          DeclareExtended(),
                      });
    return info;
}

// Position and extent are skipped when 0, whereas the buffer sizes carry no condition of their
// own. The working hour group appears twice: as an index, written as "workingHourGroup", and as
// the object itself. A negative index is left out, but 0 is a real position and is written, so
// NotNegative must not be replaced by NotZero here.
const ClassInfo& Station::StaticClass()
{
    static const ClassInfo info = Describe<Station, PlacementBase>(
        "Station",
        {
            Declare("Parent", &Station::Parent, &Station::SetParent).BackReference(),
            Declare("X", &Station::X, &Station::SetX).StoredWhen(when::NotZero),
            Declare("Y", &Station::Y, &Station::SetY).StoredWhen(when::NotZero),
            Declare("H", &Station::H, &Station::SetH).StoredWhen(when::NotZero),
            Declare("V", &Station::V, &Station::SetV).StoredWhen(when::NotZero),
            Declare("Desc", &Station::Desc, &Station::SetDesc),
            Declare("Parallel", &Station::Parallel, &Station::SetParallel),
            Declare("WorkingHourGroupIndex", &Station::WorkingHourGroupIndex, &Station::SetWorkingHourGroupIndex)
                .WrittenAs("workingHourGroup")
                .StoredWhen(when::NotNegative),
            Declare("WorkingHourGroup", &Station::WorkingHourGroup, &Station::SetWorkingHourGroup).Reference(),
            Declare("TotalBufferSize", &Station::TotalBufferSize, &Station::SetTotalBufferSize),
            Declare("InputBufferSize", &Station::InputBufferSize, &Station::SetInputBufferSize),
            Declare("OutputBufferSize", &Station::OutputBufferSize, &Station::SetOutputBufferSize),
            Declare("MTBF", &Station::MTBF, &Station::SetMTBF),
            Declare("MTTR", &Station::MTTR, &Station::SetMTTR),
            DeclareList("Ports", &Station::Ports).StoredWhen(when::NotEmpty),
            DeclareList("Hyperlinks", &Station::Hyperlinks).StoredWhen(when::NotEmpty),
        });
    return info;
}

// Ports and nodes list the members they share themselves, each in its own column order.
const ClassInfo& PathPoint::StaticClass()
{
    // The table is empty on purpose, yet the class is still needed as the common base that Port
    // and Node name in their own descriptions.
    static const ClassInfo info = DescribeClass("PathPoint", PlacementBase::StaticClass(), {});
    return info;
}

// Each of the three links has two entries: a Value entry that is written under a short name, such
// as "pn" or "src", and a reference to the object, which may be a port or a node. Keep the pairs
// together when adding a link, and keep the order of the entries, as it sets the column order.
const ClassInfo& Port::StaticClass()
{
    static const ClassInfo info = Describe<Port, PathPoint>(
        "Port",
        {
            Declare("Parent", &Port::Parent, &Port::SetParent).BackReference(),
            Declare("X", &Port::X, &Port::SetX).StoredWhen(when::NotZero),
            Declare("Y", &Port::Y, &Port::SetY).StoredWhen(when::NotZero),
            Declare("PnValue", &Port::PnValue, &Port::SetPnValue).WrittenAs("pn"),
            Declare("Pn", &Port::Pn, &Port::SetPn).Reference(portOrNode()).DisableNew(),
            Declare("Nx", &Port::Nx, &Port::SetNx),
            Declare("Ny", &Port::Ny, &Port::SetNy),
            Declare("SrcValue", &Port::SrcValue, &Port::SetSrcValue).WrittenAs("src"),
            Declare("Source", &Port::Source, &Port::SetSource).Reference(portOrNode()).DisableNew(),
            Declare("DestValue", &Port::DestValue, &Port::SetDestValue).WrittenAs("dest"),
            Declare("Destination", &Port::Destination, &Port::SetDestination).Reference(portOrNode()).DisableNew(),
            DeclareList("Arcs", &Port::Arcs).StoredWhen(when::NotEmpty),
        });
    return info;
}

// Repeats Parent, X, Y and Arcs from Port instead of moving them to PathPoint, so that Standby can
// stand between the position and the arcs. A change to one of these shared entries has to be made
// in both tables.
const ClassInfo& Node::StaticClass()
{
    static const ClassInfo info =
        Describe<Node, PathPoint>("Node", {
                                              Declare("Parent", &Node::Parent, &Node::SetParent).BackReference(),
                                              Declare("X", &Node::X, &Node::SetX).StoredWhen(when::NotZero),
                                              Declare("Y", &Node::Y, &Node::SetY).StoredWhen(when::NotZero),
                                              Declare("Standby", &Node::Standby, &Node::SetStandby),
                                              DeclareList("Arcs", &Node::Arcs).StoredWhen(when::NotEmpty),
                                          });
    return info;
}

// An arc names only its far end, as a text written as "dest" and as a reference to a port or node.
// No entry here gives its start; arcs are listed by the port or node that holds them.
const ClassInfo& Arc::StaticClass()
{
    static const ClassInfo info = Describe<Arc, PlacementBase>(
        "Arc", {
                   Declare("DestValue", &Arc::DestValue, &Arc::SetDestValue).WrittenAs("dest"),
                   Declare("Destination", &Arc::Destination, &Arc::SetDestination).Reference(portOrNode()).DisableNew(),
                   Declare("Twoway", &Arc::Twoway, &Arc::SetTwoway),
                   Declare("Limit", &Arc::Limit, &Arc::SetLimit),
               });
    return info;
}

// Only the coordinates have a condition here: an annotation at X 0 and Y 25 is written with Y
// alone. The texts are declared without one.
const ClassInfo& Annotation::StaticClass()
{
    static const ClassInfo info = Describe<Annotation, PlacementBase>(
        "Annotation", {
                          Declare("X", &Annotation::X, &Annotation::SetX).StoredWhen(when::NotZero),
                          Declare("Y", &Annotation::Y, &Annotation::SetY).StoredWhen(when::NotZero),
                          Declare("Icon", &Annotation::Icon, &Annotation::SetIcon),
                          Declare("Size", &Annotation::Size, &Annotation::SetSize),
                          Declare("Bgcolor", &Annotation::Bgcolor, &Annotation::SetBgcolor),
                          Declare("Url", &Annotation::Url, &Annotation::SetUrl),
                          Declare("Text", &Annotation::Text, &Annotation::SetText),
                      });
    return info;
}

// All four numbers are skipped when 0, which makes a missing entry and a stored 0 mean the same to
// a reader.
const ClassInfo& Space::StaticClass()
{
    static const ClassInfo info =
        Describe<Space, PlacementBase>("Space", {
                                                    Declare("X", &Space::X, &Space::SetX).StoredWhen(when::NotZero),
                                                    Declare("Y", &Space::Y, &Space::SetY).StoredWhen(when::NotZero),
                                                    Declare("H", &Space::H, &Space::SetH).StoredWhen(when::NotZero),
                                                    Declare("V", &Space::V, &Space::SetV).StoredWhen(when::NotZero),
                                                });
    return info;
}

// An Id of 0, the initial value, is not written. Data names SetData as its setter, so filling it
// through this table also raises DataUpdated, even when the value is the same as before.
const ClassInfo& ImageInfo::StaticClass()
{
    static const ClassInfo info = Describe<ImageInfo>(
        "ImageInfo", {
                         Declare("Id", &ImageInfo::Id, &ImageInfo::SetId).StoredWhen(when::NotZero),
                         Declare("Left", &ImageInfo::Left, &ImageInfo::SetLeft),
                         Declare("Top", &ImageInfo::Top, &ImageInfo::SetTop),
                         Declare("PixelMeter", &ImageInfo::PixelMeter, &ImageInfo::SetPixelMeter),
                         Declare("Opacity", &ImageInfo::Opacity, &ImageInfo::SetOpacity),
                         Declare("Data", &ImageInfo::Data, &ImageInfo::SetData).StoredWhen(imageDataWanted),
                     });
    return info;
}

// The entries point to the public fields directly, as the struct has no accessors. Coordinates
// have no NotZero condition, unlike those of the placements. ParentValue and Parent are separate
// fields, so writing "parent" takes the number and does not derive it from the layout.
const ClassInfo& Geometry::StaticClass()
{
    static const ClassInfo info =
        Describe<Geometry>("Geometry", {
                                           Declare("X", &Geometry::X),
                                           Declare("Y", &Geometry::Y),
                                           Declare("Z", &Geometry::Z),
                                           Declare("A", &Geometry::A),
                                           Declare("B", &Geometry::B),
                                           Declare("C", &Geometry::C),
                                           Declare("Latitude", &Geometry::Latitude),
                                           Declare("Longitude", &Geometry::Longitude),
                                           Declare("ParentValue", &Geometry::ParentValue).WrittenAs("parent"),
                                           Declare("Parent", &Geometry::Parent).Reference().DisableNew(),
                                           Declare("Group", &Geometry::Group),
                                       });
    return info;
}

// The embedded project is described by its id, written as "project", and the layout by its
// position in the holding project, written as "layout". That position comes from
// Module::LayoutValue, which looks the layout up when asked, so it follows a reordering of the
// layouts once the link is set.
const ClassInfo& Module::StaticClass()
{
    static const ClassInfo info = Describe<Module>(
        "Module", {
                      Declare("Name", &Module::Name, &Module::SetName),
                      Declare("Desc", &Module::Desc, &Module::SetDesc).StoredWhen(when::NotBlank),
                      Declare("ProjectValue", &Module::ProjectValue, &Module::SetProjectValue).WrittenAs("project"),
                      Declare("Project", &Module::Project, &Module::SetProject).Reference().DisableNew(),
                      Declare("LayoutValue", &Module::LayoutValue, &Module::SetLayoutValue).WrittenAs("layout"),
                      Declare("Layout", &Module::Layout, &Module::SetLayout).Reference().DisableNew(),
                      Declare("X", &Module::X, &Module::SetX).StoredWhen(when::NotZero),
                      Declare("Y", &Module::Y, &Module::SetY).StoredWhen(when::NotZero),
                      DeclareList("Mappings", &Module::Mappings).StoredWhen(when::NotEmpty),
                      Declare("Enabled", &Module::Enabled, &Module::SetEnabled),
                  });
    return info;
}

// The three classes allowed for Asset go with the check in Mapping::SetAsset, which ignores
// objects of other kinds; extend both together. View is unwritten because ViewValue already
// carries the view's name as "view".
const ClassInfo& Mapping::StaticClass()
{
    static const ClassInfo info = Describe<Mapping>(
        "Mapping", {
                       Declare("Type", &Mapping::Type, &Mapping::SetType),
                       Declare("AssetValue", &Mapping::AssetValue, &Mapping::SetAssetValue).WrittenAs("asset"),
                       Declare("Asset", &Mapping::Asset, &Mapping::SetAsset)
                           .Reference({Process::StaticClass, Port::StaticClass, Node::StaticClass}),
                       Declare("ViewValue", &Mapping::ViewValue, &Mapping::SetViewValue).WrittenAs("view"),
                       Declare("View", &Mapping::View, &Mapping::SetView).Unwritten(),
                       Declare("Items", &Mapping::Items, &Mapping::SetItems),
                   });
    return info;
}

} // namespace quorvik::models
