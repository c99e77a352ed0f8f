#pragma once

#include "base/date_time.h"
#include "models/document/core/extended_values.h"
#include "models/document/core/icon_data.h"

#include <iosfwd>
#include <memory>
#include <stop_token>

namespace quorvik::models {

class Activity;
class Arc;
class AssetView;
class Assets;
class Assignee;
class InOut;
class Layout;
class Masters;
class Module;
class OwnerNameIndex;
class Part;
class PlacementBase;
class Process;
class Product;
class ProductionProcess;
class RenderingCondition;
class Station;
class StationActivity;
class TransportActivity;

/// What others may do with a project on the server.
/// What a project is read for. One read for a single run, as `quorvik-sim` reads it, keeps no copy of its state as
/// read: nothing asks it what has changed since, and writing that copy and its hash costs as much as the reading.
enum class LoadPurpose
{
    Editing,
    SingleRun,
};

enum class Shared
{
    None = 0,
    Read = 1,
    Write = 2,
    System = 8
};

/// The document: everything that describes one factory. It belongs to one thread.
///
/// Writing, hashing, cloning and patching are not const: they renumber the lists, refresh the stored references
/// and rename flows and layouts that share a name. Include document.h to get all the classes that a project holds.
class Project : public DocumentObject, public Extensible
{
public:
    /// A project for the reader to fill. It is not live until AfterDeserializeObject.
    Project();
    /// A new, live project.
    explicit Project(const OptionalText& name, const OptionalText& desc = {});
    ~Project() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The id that the service gave; absent until the project is saved there.
    std::optional<int> Id() const { return _id; }
    void SetId(std::optional<int> id) { _id = id; }
    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }
    const OptionalText& Owner() const { return _owner; }
    void SetOwner(OptionalText owner) { _owner = std::move(owner); }
    /// Access as it was when the project was loaded.
    Shared AccessOrg() const { return _accessOrg; }
    Shared Access() const { return _access; }
    void SetAccess(Shared access) { _access = access; }
    std::optional<std::int64_t> UpdatedLong() const { return _updatedLong; }
    void SetUpdatedLong(std::optional<std::int64_t> updatedLong) { _updatedLong = CheckedTicks(updatedLong); }
    DateTime Updated() const;
    void SetUpdated(DateTime updated);
    std::optional<std::int64_t> CreatedLong() const { return _createdLong; }
    void SetCreatedLong(std::optional<std::int64_t> createdLong) { _createdLong = CheckedTicks(createdLong); }
    DateTime Created() const;
    const OptionalText& Version() const { return _version; }
    void SetVersion(OptionalText version) { _version = std::move(version); }
    std::optional<double> Latitude() const { return _latitude; }
    void SetLatitude(std::optional<double> latitude) { _latitude = latitude; }
    std::optional<double> Longitude() const { return _longitude; }
    void SetLongitude(std::optional<double> longitude) { _longitude = longitude; }
    /// The account's icons, shared with the service. Without it members get no icons.
    const Ref<IconCatalogue>& IconList() const { return _iconList; }
    void SetIconList(Ref<IconCatalogue> iconList) { _iconList = std::move(iconList); }
    /// True until the project is live: its own lists have no handlers yet.
    bool OnDeserializing() const { return _onDeserializing; }

    ObservableList<std::string>& Tags() { return _tags; }
    const ObservableList<std::string>& Tags() const { return _tags; }
    ObjectList<AssetView>& AssetViews() { return _assetViews; }
    const ObjectList<AssetView>& AssetViews() const { return _assetViews; }
    ObjectList<Module>& Modules() { return _modules; }
    const ObjectList<Module>& Modules() const { return _modules; }
    ObjectList<ProductionProcess>& ProductionProcesses() { return _productionProcesses; }
    const ObjectList<ProductionProcess>& ProductionProcesses() const { return _productionProcesses; }
    ObjectList<Layout>& Layouts() { return _layouts; }
    const ObjectList<Layout>& Layouts() const { return _layouts; }
    ObjectList<StationActivity>& StationActivities() { return _stationActivities; }
    const ObjectList<StationActivity>& StationActivities() const { return _stationActivities; }
    ObjectList<TransportActivity>& TransportActivities() { return _transportActivities; }
    const ObjectList<TransportActivity>& TransportActivities() const { return _transportActivities; }
    /// Every part that a line uses and one for each product. It is not stored but rebuilt by loading.
    ObjectList<Part>& PartsList() { return _partsList; }
    const ObjectList<Part>& PartsList() const { return _partsList; }
    models::Masters& Masters() const { return *_masters; }
    models::Assets& Assets() const { return *_assets; }
    models::RenderingCondition& RenderingCondition() const { return *_renderingCondition; }

    // The lookups give nothing for an id that is absent, malformed or unknown.

    /// By "Hall:3", or by name in the first layout that has such a station.
    Ptr<Station> GetStationById(const OptionalText& id) const;
    /// By "Flow:2".
    Ptr<Process> GetProcessById(const OptionalText& id) const;
    /// A station ("Hall:3"), port ("Hall:3:1") or node ("Hall::5"); or a node or port by "Hall:name" or "name".
    Ptr<PlacementBase> GetPlacementsById(const OptionalText& id) const;
    /// By "Hall:name", or by "name" in the first layout.
    Ptr<Arc> GetArcById(const OptionalText& id) const;
    Ptr<Product> GetProductByName(const OptionalText& name) const;
    /// What an asset view or a mapping names: the process with this id, else the placement.
    Ptr<DocumentObject> GetAssetById(const OptionalText& id) const;

    /// While one lives, the lookups above find the layout or flow that an id begins with at once, rather than
    /// among all of them: a project may have thousands of layouts. The names and lists of the layouts and flows
    /// must not change meanwhile, as they do not while references are resolved.
    class IndexedLookups
    {
    public:
        explicit IndexedLookups(const Project& project);
        IndexedLookups(const IndexedLookups&) = delete;
        IndexedLookups& operator=(const IndexedLookups&) = delete;
        ~IndexedLookups();

    private:
        const Project& _project;
        const OwnerNameIndex* _outer;
        std::unique_ptr<const OwnerNameIndex> _names;
    };

    /// Reads a stored project, resolves its references and takes it as unchanged. Bad input throws an Error that
    /// says what is wrong and where. For a single run it brings its stored numbers and texts up to date as taking
    /// it as unchanged does, but keeps no unchanged state, so that it counts as changed.
    /// A cancellation ends it with a CancelledError.
    static Ref<Project> Load(std::string_view json, Ref<IconCatalogue> iconList = {},
                             LoadPurpose purpose = LoadPurpose::Editing, const std::stop_token& cancellation = {});
    /// Only the first stage of Load: references are still the stored texts and numbers.
    static Ref<Project> Read(std::string_view json, const std::stop_token& cancellation = {});
    /// The second stage: resolves all references and, with `initEvents`, makes the project live. Call it once.
    void AfterDeserializeObject(bool initEvents = true);
    /// Resolves the stored destinations and parts of lines that were read for `productionProcess`.
    void InitInOuts(const ObjectList<InOut>& lines, const ProductionProcess& productionProcess);

    /// The project as JSON. The patch form has every member and all pictures, but no agent models.
    std::string SerializeToJson(bool includeAgentModels, bool forPatch, bool includeBackgroundImageData);

    /// An independent, unchanged copy that shares the icon list and the modules' projects.
    Ref<Project> Clone();
    /// Takes over the ids and time stamps from the server's copy of this project.
    void Adapt(const Project& other);

    /// The SHA-256 of `json` in hexadecimal; of the patch form when none is given.
    std::string GetHashString(const OptionalText& json = {});
    /// Takes the present state as the unchanged one.
    void InitHash();
    bool IsChanged();
    /// True when the project has changed since the previous call.
    bool UpdateHashLast();
    /// The text to upload; absent when nothing has changed and `force` is false.
    OptionalText GetJsonIfChanged(bool force);
    /// The patch form as InitHash saw it. Setting an absent one changes nothing.
    OptionalText JsonInitial() const;
    void SetJsonInitial(const OptionalText& json);

    /// The JSON Patch from this project to `other`, or from the unchanged state to this; absent when they are equal.
    OptionalText CreatePatchDoc(Ptr<Project> other = {});
    /// A new project: this one with a JSON Patch applied. With `reinit` it counts as unchanged.
    Ref<Project> Patch(const OptionalText& patchDoc, bool reinit);

    /// The static transport, station, tooling and transport activities together.
    List<Ptr<Activity>> AllActivities() const;
    /// The assignments as text, by the numbers that the last write gave: ":0,2" is group 0 and member 2.
    static OptionalText GetAssignmentsValue(const ObjectList<Assignee>& assignments);
    /// The groups and members that such a text names. Pieces that name nothing are skipped.
    List<Ref<Assignee>> GetAssignments(const OptionalText& text) const;
    /// Adds a group or a member to its master list when it is not yet there.
    void CheckAssignments(Ptr<DocumentObject> assignee);

private:
    friend class IndexedLookups;

    void InitEvents();
    void Modules_CollectionChanged(const ObjectChange<Module>& change);
    void checkPartsList(const ObjectChange<Part>& change) const;
    void PartsList_CollectionChanged(const ObjectChange<Part>& change);
    void checkProductionProcesses(const ObjectChange<ProductionProcess>& change) const;
    void ProductionProcesses_CollectionChanged(const ObjectChange<ProductionProcess>& change);
    void checkLayouts(const ObjectChange<Layout>& change) const;
    void Layouts_CollectionChanged(const ObjectChange<Layout>& change);
    void checkStationActivities(const ObjectChange<StationActivity>& change) const;
    void StationActivities_CollectionChanged(const ObjectChange<StationActivity>& change);
    void checkTransportActivities(const ObjectChange<TransportActivity>& change) const;
    void TransportActivities_CollectionChanged(const ObjectChange<TransportActivity>& change);

    std::string patchForm() { return SerializeToJson(true, true, true); }
    /// The patch form, written as it is made.
    void writePatchForm(std::ostream& out);
    void rememberPositions() const;
    /// Brings the positions and the numbers and texts by which objects name each other up to date, as every write does.
    void refreshForWriting();
    void finishCopy(Project& copy) const;

    std::optional<int> _id;
    OptionalText _name;
    OptionalText _desc;
    OptionalText _owner;
    Shared _accessOrg = Shared::None;
    Shared _access = Shared::None;
    std::optional<std::int64_t> _updatedLong;
    std::optional<std::int64_t> _createdLong;
    OptionalText _version;
    std::optional<double> _latitude;
    std::optional<double> _longitude;
    Ref<IconCatalogue> _iconList;
    bool _onDeserializing = true;
    ObservableList<std::string> _tags;
    ObjectList<AssetView> _assetViews;
    ObjectList<Module> _modules;
    ObjectList<ProductionProcess> _productionProcesses;
    ObjectList<Layout> _layouts;
    ObjectList<StationActivity> _stationActivities;
    ObjectList<TransportActivity> _transportActivities;
    ObjectList<Part> _partsList;
    Ref<models::Masters> _masters;
    Ref<models::Assets> _assets;
    Ref<models::RenderingCondition> _renderingCondition;

    /// Deflated, because the patch form carries the background pictures.
    std::optional<std::string> _jsonInitial;
    OptionalText _hashInitial;
    OptionalText _hashLast;
    /// Set while an `IndexedLookups` lives.
    mutable const OwnerNameIndex* _ownerNames = nullptr;
};

} // namespace quorvik::models
