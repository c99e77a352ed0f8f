/*
 * Builds the class descriptions through which the members of flows, processes, lines, materials
 * and parts are reached by name. Each StaticClass pairs a text name with getter and setter
 * pointers and marks how that member is stored, then keeps the result in a function-local static,
 * so the table is built on the first call and shared by reference afterwards. Several values
 * appear in two forms: a plain number or text meant for storage, and beside it the object or typed
 * value that the program works with. Members declared with a getter alone cannot be set through
 * the description.
 */
#include "models/document/masters/product.h"
#include "models/document/members/declare.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

namespace quorvik::models {

// The numbers must stay equal to the enumerators of VisibilityEx. VisibilityValue shifts the same
// numbers into the stored value, so renumbering them would make projects that are already stored
// read back with another state.
template <>
ValueType DescribeEnumeration<VisibilityEx>()
{
    return EnumerationType("VisibilityEx", {{"Hidden", 0}, {"Single", 1}, {"Expanded", 2}});
}

// Products is unwritten and ProductIndexes is stored in its place, so the text holds positions in
// the master list instead of a second copy of each product. The same split applies to Updated,
// which is computed from UpdatedLong and has no setter.
const ClassInfo& ProductionProcess::StaticClass()
{
    // One number under "visibility" carries both Visibility and TabIndex, which is why those two
    // are unwritten. Expanded on tab 3 is stored as 2 * 16 + 3 = 35. A hidden flow is stored as 0,
    // so its tab index does not survive a write.
    static const ClassInfo info = Describe<ProductionProcess>(
        "ProductionProcess",
        {
            Declare("Parent", &ProductionProcess::Parent, &ProductionProcess::SetParent).BackReference(),
            Declare("Id", &ProductionProcess::Id, &ProductionProcess::SetId).Ignore(),
            Declare("Name", &ProductionProcess::Name, &ProductionProcess::SetName)
                .Mandatory()
                .PatchedWhen(when::Present),
            Declare("Desc", &ProductionProcess::Desc, &ProductionProcess::SetDesc).StoredWhen(when::NotBlank),
            DeclareList("Processes", &ProductionProcess::Processes).StoredWhen(when::NotEmpty),
            Declare("ProductIndexes", &ProductionProcess::ProductIndexes, &ProductionProcess::SetProductIndexes)
                .Internal()
                .StoredWhen(when::NotEmpty),
            DeclareList("Products", &ProductionProcess::Products).Unwritten(),
            Declare("VisibilityValue", &ProductionProcess::VisibilityValue, &ProductionProcess::SetVisibilityValue)
                .WrittenAs("visibility"),
            Declare("Visibility", &ProductionProcess::Visibility, &ProductionProcess::SetVisibility).Unwritten(),
            Declare("TabIndex", &ProductionProcess::TabIndex, &ProductionProcess::SetTabIndex).Unwritten().Ignore(),
            Declare("UpdatedLong", &ProductionProcess::UpdatedLong, &ProductionProcess::SetUpdatedLong)
                .WrittenAs("updated"),
            Declare("Updated", &ProductionProcess::Updated).Unwritten(),
            DeclareExtendedValue(),
            DeclareExtended(),
        });
    return info;
}

// ProductIndex is what goes into the text, as "product", while Product is the object reference for
// use in memory. Index is the position of a base process in the same flow; the flow rewrites it
// whenever its list changes, so it must not be taken for the position of this process itself.
const ClassInfo& Process::StaticClass()
{
    // The conditions treat zero differently. X and Y are left out at zero, but for Worktime and
    // Setup zero is a real value that is stored, and only a negative one is left out. Swapping
    // these conditions would lose a deliberate time of zero.
    static const ClassInfo info = Describe<Process>(
        "Process", {
                       Declare("Parent", &Process::Parent, &Process::SetParent).BackReference(),
                       Declare("Index", &Process::Index, &Process::SetIndex).Internal(),
                       Declare("ProductIndex", &Process::ProductIndex, &Process::SetProductIndex).WrittenAs("product"),
                       Declare("Product", &Process::Product, &Process::SetProduct).Reference().DisableNew().Ignore(),
                       Declare("Id", &Process::Id).Unwritten().Ignore(),
                       Declare("Name", &Process::Name, &Process::SetName).Mandatory().PatchedWhen(when::Present),
                       Declare("Desc", &Process::Desc, &Process::SetDesc),
                       Declare("X", &Process::X, &Process::SetX).StoredWhen(when::NotZero),
                       Declare("Y", &Process::Y, &Process::SetY).StoredWhen(when::NotZero),
                       Declare("Worktime", &Process::Worktime, &Process::SetWorktime).StoredWhen(when::NotNegative),
                       Declare("Setup", &Process::Setup, &Process::SetSetup).StoredWhen(when::NotNegative),
                       Declare("Frequency", &Process::Frequency, &Process::SetFrequency),
                       Declare("InputProcess", &Process::InputProcess, &Process::SetInputProcess),
                       Declare("OutputProcess", &Process::OutputProcess, &Process::SetOutputProcess),
                       DeclareList("Inputs", &Process::Inputs).StoredWhen(when::NotEmpty),
                       DeclareList("Outputs", &Process::Outputs).StoredWhen(when::NotEmpty),
                       DeclareList("Hyperlinks", &Process::Hyperlinks).StoredWhen(when::NotEmpty),
                       Declare("Disabled", &Process::Disabled, &Process::SetDisabled).Ignore(),
                       Declare("IsFinal", &Process::IsFinal, &Process::SetIsFinal).Unwritten(),
                       DeclareExtendedValue(),
                       DeclareExtended(),
                   });
    return info;
}

// DestValue is the stored form of the link, written as "dest", and Destination is the process it
// stands for. After reading, only the stored form is there until the project resolves it in
// InitInOuts.
const ClassInfo& InOut::StaticClass()
{
    // Parent points up at the process that holds the line. A walk that followed it like an owned
    // member would go round in circles, which is why it is marked as a back reference.
    static const ClassInfo info =
        Describe<InOut>("InOut", {
                                     Declare("Parent", &InOut::Parent, &InOut::SetParent).BackReference(),
                                     Declare("DestValue", &InOut::DestValue, &InOut::SetDestValue).WrittenAs("dest"),
                                     Declare("Destination", &InOut::Destination, &InOut::SetDestination).Reference(),
                                     DeclareList("Materials", &InOut::Materials).StoredWhen(when::NotEmpty),
                                     Declare("IsFinal", &InOut::IsFinal).Unwritten(),
                                 });
    return info;
}

// Part is unwritten, so a stored material knows its part only by Id and Name. The project's parts
// list is not stored either, and loading depends on these two members to connect the material to a
// part again.
const ClassInfo& Material::StaticClass()
{
    static const ClassInfo info =
        Describe<Material>("Material", {
                                           Declare("Id", &Material::Id, &Material::SetId).Internal(),
                                           Declare("Name", &Material::Name, &Material::SetName).Internal(),
                                           Declare("Part", &Material::Part, &Material::SetPart).Unwritten(),
                                           Declare("Quantity", &Material::Quantity, &Material::SetQuantity),
                                           Declare("Production", &Material::Production, &Material::SetProduction),
                                       });
    return info;
}

// All members are unwritten because parts are rebuilt by loading. Parents has no setter here; it
// lists the lines that use the part, and the project walks it to take the part out of them when
// the part is removed.
const ClassInfo& Part::StaticClass()
{
    static const ClassInfo info =
        Describe<Part>("Part", {
                                   Declare("Id", &Part::Id, &Part::SetId).Unwritten().Mandatory(),
                                   Declare("Name", &Part::Name, &Part::SetName).Unwritten().Mandatory(),
                                   Declare("DisplayName", &Part::DisplayName).Unwritten(),
                                   Declare("Parents", &Part::Parents).Unwritten().Internal(),
                               });
    return info;
}

} // namespace quorvik::models
