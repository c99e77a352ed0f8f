/*
 * Builds the class descriptions of the asset types: which members each one has, through which
 * functions they are read and set, and when they are stored. Each StaticClass makes its table on
 * the first call and returns the same object from then on. Links to other objects are declared
 * twice, once as the plain value that goes into the file and once as the object itself. The
 * virtual Class methods return these tables, so general code can handle a document object without
 * knowing its type.
 */
#include "models/document/assets/asset_view.h"
#include "models/document/assets/assets.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"
#include "models/document/members/declare.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

namespace {

// Decides by the form being written and not by the agent, so the same agent is stored with its
// model in one form and without it in another.
bool agentModelsWanted(const WriteCase& member)
{
    return member.form.includeAgentModels;
}

} // namespace

// The lists have getters but no setters. Changes go through the lists themselves, where Assets has
// attached its checks and handlers. When all three are empty, which is when HasData is false, none
// of them is stored.
const ClassInfo& Assets::StaticClass()
{
    // A function-local static is initialized once, even when several threads make the first call
    // together. The reference returned stays good for the rest of the run.
    static const ClassInfo info = Describe<Assets>(
        "Assets", {
                      DeclareList("Agents", &Assets::Agents).EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("Toolings", &Assets::Toolings).EditBelowOnly().StoredWhen(when::NotEmpty),
                      DeclareList("Members", &Assets::Members).EditBelowOnly().StoredWhen(when::NotEmpty),
                  });
    return info;
}

// Names Assignee as the base class beside Member. The icon, the working-hour group and the agent
// each appear as a pair: the number is written under the short name, and the object is declared as
// a reference. A member with agent index 2 thus has 2 under "agent", while Agent gives the agent
// itself.
const ClassInfo& Member::StaticClass()
{
    static const ClassInfo info = Describe<Member, Assignee>(
        "Member",
        {
            Declare("Name", &Member::Name, &Member::SetName),
            Declare("IconValue", &Member::IconValue, &Member::SetIconValue).WrittenAs("icon"),
            Declare("Icon", &Member::Icon, &Member::SetIcon).Reference().DisableNew(),
            Declare("WorkingHourGroupIndex", &Member::WorkingHourGroupIndex, &Member::SetWorkingHourGroupIndex)
                .WrittenAs("workingHourGroup"),
            Declare("WorkingHourGroup", &Member::WorkingHourGroup, &Member::SetWorkingHourGroup)
                .Reference()
                .DisableNew(),
            Declare("AgentIndex", &Member::AgentIndex, &Member::SetAgentIndex).WrittenAs("agent"),
            Declare("Agent", &Member::Agent, &Member::SetAgent).Reference().DisableNew(),
            Declare("Count", &Member::Count, &Member::SetCount),
        });
    return info;
}

// Storing and patching are decided separately for AgentModel. The model is stored when the form
// asks for it, but a patch leaves it out even then. OperationArea follows the pair pattern: the
// value is written as "operationArea", and the object is a reference.
const ClassInfo& Agent::StaticClass()
{
    static const ClassInfo info = Describe<Agent>(
        "Agent", {
                     Declare("Name", &Agent::Name, &Agent::SetName),
                     Declare("Model", &Agent::Model, &Agent::SetModel).Internal(),
                     Declare("AgentModel", &Agent::AgentModel, &Agent::SetAgentModel)
                         .ReferOnly()
                         .StoredWhen(agentModelsWanted)
                         .PatchedWhen(when::Never),
                     Declare("Icon", &Agent::Icon, &Agent::SetIcon),
                     Declare("OperationAreaValue", &Agent::OperationAreaValue, &Agent::SetOperationAreaValue)
                         .WrittenAs("operationArea"),
                     Declare("OperationArea", &Agent::OperationArea, &Agent::SetOperationArea).Reference(),
                     Declare("Properties", &Agent::Properties, &Agent::SetProperties),
                     Declare("Tables", &Agent::Tables, &Agent::SetTables),
                     Declare("Units", &Agent::Units, &Agent::SetUnits),
                 });
    return info;
}

// Each entry gives one member pointer and no setter, unlike the entries of Agent.
const ClassInfo& AgentProperty::StaticClass()
{
    static const ClassInfo info = Describe<AgentProperty>("AgentProperty", {
                                                                               Declare("Type", &AgentProperty::Type),
                                                                               Declare("Name", &AgentProperty::Name),
                                                                               Declare("Value", &AgentProperty::Value),
                                                                           });
    return info;
}

const ClassInfo& AgentTable::StaticClass()
{
    static const ClassInfo info = Describe<AgentTable>("AgentTable", {
                                                                         Declare("Name", &AgentTable::Name),
                                                                         Declare("Rows", &AgentTable::Rows),
                                                                     });
    return info;
}

// An agent's unit is bound to a place in the layout. TargetValue holds the text written as
// "target", and Target is the object, which may be a port or a node.
const ClassInfo& AgentUnit::StaticClass()
{
    // The allowed classes are passed as functions and not called in this list. Calling them here
    // would build other tables while this one is still being made, and two classes that named each
    // other would re-enter an unfinished static, which is undefined.
    static const ClassInfo info = Describe<AgentUnit>(
        "AgentUnit",
        {
            Declare("Name", &AgentUnit::Name, &AgentUnit::SetName),
            Declare("TargetValue", &AgentUnit::TargetValue, &AgentUnit::SetTargetValue).WrittenAs("target"),
            Declare("Target", &AgentUnit::Target, &AgentUnit::SetTarget)
                .Reference({Port::StaticClass, Node::StaticClass}),
            Declare("Properties", &AgentUnit::Properties, &AgentUnit::SetProperties),
            Declare("Tables", &AgentUnit::Tables, &AgentUnit::SetTables),
        });
    return info;
}

// The table for the models that the catalogue reader creates. It has no entry for "HeaderJa",
// because the reader settles the language first and leaves the chosen text under "Header". A key
// added to the catalogue's entries needs a declaration here to have a member to go to. Aliases and
// Units are stored only when they hold something.
const ClassInfo& AgentModel::StaticClass()
{
    static const ClassInfo info = Describe<AgentModel>(
        "AgentModel", {
                          Declare("Version", &AgentModel::Version, &AgentModel::SetVersion),
                          Declare("Name", &AgentModel::Name, &AgentModel::SetName),
                          Declare("Aliases", &AgentModel::Aliases, &AgentModel::SetAliases).StoredWhen(when::NotEmpty),
                          Declare("Header", &AgentModel::Header, &AgentModel::SetHeader),
                          Declare("Type", &AgentModel::Type, &AgentModel::SetType),
                          Declare("LinkText", &AgentModel::LinkText, &AgentModel::SetLinkText),
                          Declare("LinkUrl", &AgentModel::LinkUrl, &AgentModel::SetLinkUrl),
                          Declare("Parameters", &AgentModel::Parameters, &AgentModel::SetParameters),
                          Declare("Units", &AgentModel::Units, &AgentModel::SetUnits).StoredWhen(when::NotEmpty),
                      });
    return info;
}

// Groups what a model as a whole asks for; the properties of its units are declared in Unit.
const ClassInfo& Parameters::StaticClass()
{
    static const ClassInfo info = Describe<Parameters>("Parameters", {
                                                                         Declare("Area", &Parameters::Area),
                                                                         Declare("Properties", &Parameters::Properties),
                                                                     });
    return info;
}

// Target is a plain member here, with no reference to a layout object. It belongs to the model's
// description, whereas AgentUnit's Target points to an actual port or node.
const ClassInfo& Unit::StaticClass()
{
    static const ClassInfo info = Describe<Unit>("Unit", {
                                                             Declare("Name", &Unit::Name),
                                                             Declare("Header", &Unit::Header),
                                                             Declare("Target", &Unit::Target),
                                                             Declare("Properties", &Unit::Properties),
                                                         });
    return info;
}

// Has the five entries of Column and adds Hide, Title and Columns. An entry that both should have
// must be declared in both tables, since neither builds on the other.
const ClassInfo& Property::StaticClass()
{
    static const ClassInfo info = Describe<Property>("Property", {
                                                                     Declare("Type", &Property::Type),
                                                                     Declare("Name", &Property::Name),
                                                                     Declare("Header", &Property::Header),
                                                                     Declare("Defvalue", &Property::Defvalue),
                                                                     Declare("Pattern", &Property::Pattern),
                                                                     Declare("Hide", &Property::Hide),
                                                                     Declare("Title", &Property::Title),
                                                                     Declare("Columns", &Property::Columns),
                                                                 });
    return info;
}

// There is no Columns entry here, so a property's columns cannot hold columns of their own.
const ClassInfo& Column::StaticClass()
{
    static const ClassInfo info = Describe<Column>("Column", {
                                                                 Declare("Type", &Column::Type),
                                                                 Declare("Name", &Column::Name),
                                                                 Declare("Header", &Column::Header),
                                                                 Declare("Defvalue", &Column::Defvalue),
                                                                 Declare("Pattern", &Column::Pattern),
                                                             });
    return info;
}

// The three classes allowed for Asset are the ones that TypeOf recognizes and SetAsset accepts. A
// new kind of asset has to be added in both places, and GidOf must be able to give its text, or
// the link would have nothing to write. The kind itself is not declared, as it follows from the
// asset.
const ClassInfo& AssetView::StaticClass()
{
    static const ClassInfo info = Describe<AssetView>(
        "AssetView", {
                         Declare("Name", &AssetView::Name, &AssetView::SetName),
                         Declare("Desc", &AssetView::Desc, &AssetView::SetDesc),
                         Declare("AssetValue", &AssetView::AssetValue, &AssetView::SetAssetValue).WrittenAs("asset"),
                         Declare("Asset", &AssetView::Asset, &AssetView::SetAsset)
                             .Reference({Process::StaticClass, Port::StaticClass, Node::StaticClass}),
                     });
    return info;
}

} // namespace quorvik::models
