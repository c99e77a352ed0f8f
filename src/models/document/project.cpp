/*
 * Creates projects, makes them live, copies them and takes over what a server's copy says. A
 * project starts without handlers on its lists, so that a reader can fill them freely, and
 * InitEvents is the step that turns the checks and handlers on. Clone goes through the JSON text
 * and then restores what the text lacks.
 */
#include "models/document/project.h"

#include "models/document/document.h"

namespace quorvik::models {

Project::Project()
    : _masters(MakeRef<models::Masters>()), _assets(MakeRef<models::Assets>()),
      _renderingCondition(MakeRef<models::RenderingCondition>())
{
    // Masters, assets and rendering condition exist from the start, so their accessors can
    // dereference them without a test.
    _masters->SetParent(this);
    _assets->SetParent(this);
    _renderingCondition->SetParent(this);
}

// Goes live at once, since there is nothing to read into it.
Project::Project(const OptionalText& name, const OptionalText& desc) : Project()
{
    SetName(name);
    _desc = UnlessEmpty(desc);
    InitEvents();
}

Project::~Project()
{
    // These three were linked before a weak reference could exist, and an editor may still hold them.
    _masters->SetParent(nullptr);
    _assets->SetParent(nullptr);
    _renderingCondition->SetParent(nullptr);
}

// Whatever is in the lists before this call has passed no check and caused no follow-up, so
// references and parts of a project that was read must be settled separately.
void Project::InitEvents()
{
    _modules.HandleWith(this, &Project::Modules_CollectionChanged);
    _partsList.CheckWith(this, &Project::checkPartsList);
    _partsList.HandleWith(this, &Project::PartsList_CollectionChanged);
    _productionProcesses.CheckWith(this, &Project::checkProductionProcesses);
    _productionProcesses.HandleWith(this, &Project::ProductionProcesses_CollectionChanged);
    _layouts.CheckWith(this, &Project::checkLayouts);
    _layouts.HandleWith(this, &Project::Layouts_CollectionChanged);
    _stationActivities.CheckWith(this, &Project::checkStationActivities);
    _stationActivities.HandleWith(this, &Project::StationActivities_CollectionChanged);
    _transportActivities.CheckWith(this, &Project::checkTransportActivities);
    _transportActivities.HandleWith(this, &Project::TransportActivities_CollectionChanged);
    // Comes last, so that OnDeserializing stays true until every handler is attached.
    _onDeserializing = false;
}

void Project::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Project.Name");
}

DateTime Project::Updated() const
{
    return DateTime(_updatedLong.value_or(0));
}

void Project::SetUpdated(DateTime updated)
{
    _updatedLong = updated.Ticks();
}

DateTime Project::Created() const
{
    return DateTime(_createdLong.value_or(0));
}

Ref<Project> Project::Clone()
{
    // Keeps agent models and background pictures, which the copy could not get back otherwise.
    const Ref<Project> copy = Read(SerializeToJson(true, false, true));
    finishCopy(*copy);
    // Must follow finishCopy: the unchanged state has to include the embedded projects and
    // resolved references, or the copy would count as changed at once.
    copy->InitHash();
    return copy;
}

/// Makes a project that was read from this one's text live, with all that the text does not carry.
void Project::finishCopy(Project& copy) const
{
    // Set before references are resolved, because members get no icons without it.
    copy._iconList = _iconList;
    copy.AfterDeserializeObject();

    for (int position = 0; position < copy._modules.Count(); ++position) {
        Module& placed = *copy._modules[position];
        // False for an empty source, so a position beyond the end of the list needs no test of its
        // own.
        const auto embedsSameProject = [&](const Ref<Module>& source) {
            return source && source->Project() && source->ProjectValue() == placed.ProjectValue();
        };
        // Projects that were never saved have no id to tell them apart; only the position does.
        Ref<Module> source = _modules.AtOrEmpty(position);
        // Falls back to a search by id when the module at the same position embeds another
        // project. A module that embeds project 7 finds any source with 7; without a positive id
        // nothing is searched and the module stays unlinked.
        if (!embedsSameProject(source))
            source = placed.ProjectValue() > 0 ? _modules.FindIf(embedsSameProject) : nullptr;
        if (source) {
            placed.SetProject(source->Project());
            // Needs the embedded project in place, so it follows SetProject.
            placed.ResolveMappings();
        }
    }
}

// Takes over only what the server decides and leaves the contents alone. `other` must hold the
// same flows and layouts in the same order, because they are paired by position: the second flow
// here gets the id and time stamp of the second one there.
void Project::Adapt(const Project& other)
{
    _id = other._id;
    SetName(other._name);
    _owner = other._owner;
    _access = other._access;
    _updatedLong = other._updatedLong;
    _version = other._version;

    const auto adaptByPosition = [](const auto& mine, const auto& stored) {
        for (int position = 0; position < mine.Count(); ++position) {
            mine[position]->SetId(stored[position]->Id());
            mine[position]->SetUpdatedLong(stored[position]->UpdatedLong());
        }
    };
    adaptByPosition(_productionProcesses, other._productionProcesses);
    adaptByPosition(_layouts, other._layouts);
}

} // namespace quorvik::models
