/*
 * Describes the members of Project, IconData and Hyperlink as tables of names and accessors, so
 * that general code can handle them without knowing the classes. Each StaticClass builds its table
 * on the first call and hands out the same object from then on. The calls chained to a declaration
 * set how that member is treated, including the conditions under which it is stored.
 */
#include "models/document/document.h"
#include "models/document/members/declare.h"

namespace quorvik::models {

// The numbers are written out because they don't run on: "System" is 8 and follows 2, so a value
// can't be worked out from a name's place in the list.
template <>
ValueType DescribeEnumeration<Shared>()
{
    return EnumerationType("Shared", {{"None", 0}, {"Read", 1}, {"Write", 2}, {"System", 8}});
}

namespace {

// Storage condition for a member that is a whole section: the section itself is asked whether it
// has anything to keep. Section must be the type that the member really holds, and the member must
// hold an object, because the result of the cast is used at once.
template <class Section>
bool hasData(const WriteCase& member)
{
    return member.value.Object().Cast<Section>()->HasData();
}

} // namespace

const ClassInfo& Project::StaticClass()
{
    // A local static is initialised once, even with several threads calling, and the returned
    // reference stays good for later calls. The two timestamps appear twice: UpdatedLong and
    // CreatedLong carry the written names "updated" and "created", while Updated and Created are
    // marked unwritten, so that one moment isn't written in two forms. The sections need the
    // models:: prefix in hasData because inside Project the plain names Masters, Assets and
    // RenderingCondition mean its own methods.
    static const ClassInfo info = Describe<Project>(
        "Project",
        {
            Declare("Id", &Project::Id, &Project::SetId).Ignore(),
            Declare("Name", &Project::Name, &Project::SetName).Ignore().Mandatory().PatchedWhen(when::Present),
            Declare("Desc", &Project::Desc, &Project::SetDesc).Ignore().StoredWhen(when::NotBlank),
            Declare("Owner", &Project::Owner, &Project::SetOwner).Ignore(),
            Declare("Access", &Project::Access, &Project::SetAccess).Ignore(),
            Declare("UpdatedLong", &Project::UpdatedLong, &Project::SetUpdatedLong).WrittenAs("updated"),
            Declare("Updated", &Project::Updated, &Project::SetUpdated).Unwritten().Ignore(),
            Declare("CreatedLong", &Project::CreatedLong, &Project::SetCreatedLong).WrittenAs("created"),
            Declare("Created", &Project::Created).Unwritten().Ignore(),
            Declare("Version", &Project::Version, &Project::SetVersion).Ignore(),
            DeclareExtendedValue(),
            DeclareExtended(),
            DeclareList("Tags", &Project::Tags).Ignore(),
            DeclareList("AssetViews", &Project::AssetViews).Ignore().StoredWhen(when::NotEmpty),
            DeclareList("Modules", &Project::Modules).Ignore().StoredWhen(when::NotEmpty),
            DeclareList("ProductionProcesses", &Project::ProductionProcesses)
                .EditBelowOnly()
                .StoredWhen(when::NotEmpty),
            DeclareList("Layouts", &Project::Layouts).EditBelowOnly().StoredWhen(when::NotEmpty),
            DeclareList("StationActivities", &Project::StationActivities).EditBelowOnly().StoredWhen(when::NotEmpty),
            DeclareList("TransportActivities", &Project::TransportActivities)
                .EditBelowOnly()
                .StoredWhen(when::NotEmpty),
            Declare("Masters", &Project::Masters).StoredWhen(hasData<models::Masters>),
            Declare("Assets", &Project::Assets).StoredWhen(hasData<models::Assets>),
            Declare("RenderingCondition", &Project::RenderingCondition).StoredWhen(hasData<models::RenderingCondition>),
            Declare("Latitude", &Project::Latitude, &Project::SetLatitude).Ignore(),
            Declare("Longitude", &Project::Longitude, &Project::SetLongitude).Ignore(),
            Declare("IconList", &Project::IconList).Unwritten().Ignore(),
            DeclareList("PartsList", &Project::PartsList).Unwritten().Ignore(),
        });
    return info;
}

// Each member is declared with a getter alone, so this table gives general code no setter with
// which to change an icon.
const ClassInfo& IconData::StaticClass()
{
    static const ClassInfo info = Describe<IconData>("IconData", {
                                                                     Declare("Id", &IconData::Id),
                                                                     Declare("Type", &IconData::Type),
                                                                     Declare("Name", &IconData::Name),
                                                                     Declare("Desc", &IconData::Desc),
                                                                     Declare("Data", &IconData::Data),
                                                                 });
    return info;
}

// As with IconData, both members are declared without a setter.
const ClassInfo& Hyperlink::StaticClass()
{
    static const ClassInfo info = Describe<Hyperlink>("Hyperlink", {
                                                                       Declare("Name", &Hyperlink::Name),
                                                                       Declare("Href", &Hyperlink::Href),
                                                                   });
    return info;
}

} // namespace quorvik::models
