#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/change_watch.h"
#include "engine/kernel/guard_logic.h"
#include "engine/kernel/kernel_fwd.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class AgentInfo;
class BasePlugInAgent;
class Device;
class HistoricalData;
class Part;
class PartInfo;
class Placement;
class ProcSequencer;
class Station;
struct TimeZone;
struct Work;
class WorkingHourGroup;
class WorkUnit;
enum class DeviceStatusCode;

/// The base of everything in a factory that owns a piece of the net.
///
/// An element comes into being in two steps, both taken by `CpnModel::Make`. Its constructor only stores. Then, with
/// the object complete, an element built from a project gets `BuildNet`, and a clone has its guards bound by name.
///
/// ```
/// class Oven : public PremiseElement
/// {
/// public:
///     enum { PLACE_COLD, PLACE_BAKED };
///     enum { TRANS_BAKE };
///
///     Oven(Symbol id, CpnModel& model) : PremiseElement(id, id, id, ElementType::Any, model) {}
///     Oven(const Oven& source, CpnModel& model) : PremiseElement(source, model), _heat(source._heat) {}
///     Ptr<Oven> Clone(CpnModel& model) const { return model.Make<Oven>(*this, model); }
///
/// protected:
///     const GuardTable& Guards() const override
///     {
///         static const GuardTable guards{{"BakeGuard", &Oven::BakeGuard}};
///         return guards;
///     }
///
///     void BuildNet() override
///     {
///         CpnPlace& cold = AddPlace(nullptr);
///         CpnPlace& baked = AddPlace(nullptr);
///         CpnTransition& bake = AddTransition("BakeGuard");
///         AddInputArc(0, cold, bake);
///         AddOutputArc(0, bake, baked);
///     }
/// ```
///
/// An element registers nothing itself: whoever makes it files it, and its net with `CpnModel::RegisterCpnElements`.
/// Wherever a part id is asked for, an absent or empty one means all parts.
class PremiseElement
{
public:
    static constexpr CostPhase LoadString = CostPhase::Load;
    static constexpr CostPhase ReceiveString = CostPhase::Receive;
    static constexpr CostPhase WorkString = CostPhase::Work;

    PremiseElement(Symbol id, Symbol name, Symbol outputId, ElementType type, CpnModel& model);
    PremiseElement(const PremiseElement&) = delete;
    PremiseElement& operator=(const PremiseElement&) = delete;
    virtual ~PremiseElement();

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }
    /// The id under which results name the element.
    Symbol OutputId() const { return _outputId; }
    ElementType Type() const { return _type; }
    bool IsCloned() const { return _isCloned; }
    CpnModel& Model() const { return *_model; }
    void SetModel(CpnModel& model) { _model = &model; }
    HistoricalData& History() const { return *_history; }

    // `As<T>()` for the three kinds that are asked for at every event, worked out once.
    Ptr<Station> AsStation() const { return _asStation; }
    Ptr<WorkUnit> AsWorkUnit() const { return _asWorkUnit; }
    Ptr<Device> AsDevice() const { return _asDevice; }

    // The sub-net, indexed by the kind's PLACE_ and TRANS_ constants

    const List<Ptr<CpnPlace>>& Places() const { return _places; }
    const List<Ptr<CpnTransition>>& Transitions() const { return _transitions; }
    CpnPlace& PlaceAt(int index) const { return *_places[index]; }
    /// Counts every token taken in or out by a place that the element owns, so that what is worked out from its
    /// stock may be kept while the count stands.
    std::uint64_t StockChanges() const { return _stockChanges; }
    /// Notes a token taken in or out by `place`, one of the element's.
    void NoteStockChange(const CpnPlace& place)
    {
        ++_stockChanges;
        _watch.NoteChange();
        if (&place == _watchedPlace)
            _placeWatch.NoteChange();
    }
    /// Notes the change of a token in `place`, one of the element's, that relies on it (CpnToken::Watch).
    void NoteWatchedTokenChange(const CpnPlace& place)
    {
        _watch.NoteChange();
        if (&place == _watchedPlace)
            _placeWatch.NoteChange();
    }
    /// Tells at the next change of the element's stock, and of whatever else its kind counts there, and at every change
    /// of a token in one of its places that relies on it (CpnToken::Watch).
    ChangeWatch& Watch() { return _watch; }
    /// Tells at the next token taken in or out by `place`, one of the element's, and at every change of a token there
    /// that relies on it, for a reader that rests on that place alone. One place has a watch of its own, the first
    /// asked for; for any other this is Watch(), which tells of those changes too.
    ChangeWatch& PlaceWatch(const CpnPlace& place)
    {
        if (!_watchedPlace)
            _watchedPlace = &place;
        return &place == _watchedPlace ? _placeWatch : _watch;
    }
    CpnTransition& TransitionAt(int index) const { return *_transitions[index]; }

    /// The guard of that name, bound to this element. The empty name gives none; one that the kind lacks fails.
    GuardLogic GetGuardLogic(std::string_view name);
    OptionalLogic GetOptionalLogic(std::string_view /*name*/) const { return {}; }

    // Roles, by which others reach into the sub-net without knowing the kind

    virtual bool IsFixedTransportEquipment() const;
    virtual Ptr<CpnPlace> LoadPartPlace() const { return nullptr; }
    virtual Ptr<CpnPlace> UnloadPartPlace() const { return nullptr; }
    virtual Ptr<CpnPlace> ReceivedPlace() const;
    virtual Ptr<CpnPlace> WaitAttachPlace() const { return nullptr; }
    virtual Ptr<CpnPlace> WaitReleasePlace() const { return nullptr; }
    virtual Ptr<CpnPlace> WaitShippingPlace() const { return nullptr; }
    virtual Ptr<CpnPlace> WorkedPlace() const { return nullptr; }
    virtual Ptr<CpnPlace> RoutedPlace() const { return nullptr; }
    virtual Ptr<CpnTransition> LoadingTransition() const { return firstTransition(); }
    virtual Ptr<CpnTransition> UnloadingTransition() const { return nullptr; }
    virtual Ptr<CpnTransition> ReleaseTransition() const { return nullptr; }
    virtual Ptr<CpnTransition> ShiftInTransition() const { return nullptr; }
    virtual Ptr<CpnTransition> ShiftOutTransition() const { return nullptr; }
    virtual Ptr<CpnTransition> ReceiveTransition() const { return firstTransition(); }
    virtual Ptr<CpnTransition> RoutingTransition() const;
    virtual Ptr<CpnTransition> SlaveWorkTransition() const { return nullptr; }
    virtual Ptr<CpnTransition> SwitchTransition() const { return nullptr; }

    // Position

    /// The node or station where the element stands; empty while it travels.
    Symbol WorkPoint() const { return _workPoint; }
    void SetWorkPoint(Symbol workPoint) { _workPoint = workPoint; }
    bool IsCurrentPosition(Symbol position) const;
    virtual bool IsWorkPlace(Symbol id) const { return id == _id; }
    Symbol GetCurrentWorkPlaceOutputId(Ptr<AgentInfo> agentInfo) const;

    // Stock. Only an element that has all the places a count reads can be asked for it.

    virtual int CountParts(Symbol partId = {}) const;
    /// The stock that counts against a threshold; a station adds the parts on their way to it.
    virtual int CountAptpMyParts(Symbol partId = {}) const { return CountInStockParts(partId); }
    virtual int CountUsingPartCount(Symbol /*partId*/) const { return 0; }
    int CountInStockParts(Symbol partId = {}) const;
    int CountOutStockParts(Symbol partId = {}) const;
    int CountInStockInPlaceParts(Symbol partId) const;
    int CountInStockInPlaceParts(const List<Ref<Part>>& parts) const;
    int CountInStockInProgressParts(Symbol partId) const;
    int CountInStockProcessParts(Symbol processId) const;
    /// The tokens in the element's product places.
    int NumParts() const;
    bool HasOverThreshold(Symbol partId, int threshold) const { return CountAptpMyParts(partId) > threshold; }
    bool HasOverThresholdParts(const List<Ref<Work>>& works, int threshold) const;

    // Working hours. Without a group, modes are `Undefined` and times -1.

    Ptr<WorkingHourGroup> Group() const { return _group; }
    virtual void SetGroup(Ptr<WorkingHourGroup> group) { _group = group; }
    Symbol WorkingHourGroupId() const;
    FinishMode GetWorkGroupNextFinishMode(double time) const;
    FinishMode GetWorkGroupNextFinishMode(double time, DeviceStatusCode& code) const;
    bool IsGroupInTeaminateBeforeEndTimeZone(double time) const;
    bool IsGroupInSuspendFinishModeZone(const Placement& placement, double time) const;
    double GetWorkGroupSuspendFinishModeStopTime(double time) const;
    double GetWorkGroupStartStopTime(double time) const;
    double GetSpecificFinishModeStopTime(double time, FinishMode mode) const;
    bool TryGetNextTimeZone(double time, double& start, double& end) const;
    std::optional<TimeZone> GetNextTimeZone(double time) const;
    /// When the group's status next changes. `code` becomes the status at `time`: `Idling` within working hours.
    double GetWorkGroupNextStopEventTime(double time, DeviceStatusCode& code) const;

    // History

    void AddOutPartIdHistory(Symbol partId);
    void SetOutPartsHistory(const List<Symbol>& partIds);
    void SetInPartsHistory(const List<Symbol>& partIds);
    /// Switches production counting on.
    void CreateProduction();
    bool HasProduction() const { return Production() >= 0; }
    /// -1 while counting is off.
    int Production() const;

    // Traffic

    /// Lets the vehicles that stand by move on, one after the other, and empties the list.
    void WakeupStandbyAgvs(List<Symbol>& tractorIds) const;
    void WakeupStandbyBasePlugInAgents(List<Ptr<BasePlugInAgent>>& agents) const;

    // Loading and sequencing

    /// Whether the part, of id `partId` (which its name need not be), may be loaded for `station`; `orderIndex`
    /// becomes the order that it would travel under.
    bool isLoadingTarget(Symbol partId, const PartInfo& part, Symbol preProcId, Symbol postProcId, Station& station,
                         int& orderIndex) const;
    /// Whether the station may work the order that the part was made for. A carrier takes such parts first, so that
    /// those made for an order that another station has taken up are left for that station.
    bool isMadeForOrderAt(const PartInfo& part, Symbol postProcId, Station& station) const;
    /// Whether the part was made for a lot order that another station has taken up and not yet completed.
    bool isMadeForLotElsewhere(const PartInfo& part, Symbol processId, Station& station) const;
    /// Where each order is worked as one batch, whether the part is an order's batch made for a process other than
    /// `postProcId` that takes the kind: carried for that one, it would leave its own process's batch short for good.
    bool isBatchForAnotherProcess(const PartInfo& part, Symbol postProcId) const;
    /// Enters the "SQ,number,text" keys of a placement in the sequencer, which is made if there is none yet.
    void SetProcFactorToSequencer(Symbol processId, Placement& placement, const List<std::string>& keys,
                                  Ref<ProcSequencer>& sequencer) const;

    // Cloning

    /// The table with each transition replaced by its namesake in `model`.
    template <class Status>
    static CallbackTable<Status> CloneCallBacks(CpnModel& model, const CallbackTable<Status>& table)
    {
        CallbackTable<Status> copy;
        for (const auto& [status, transitions] : table)
            copy.Set(status, CloneTransitions(model, transitions));
        return copy;
    }
    static TransitionSet CloneTransitions(CpnModel& model, const TransitionSet& transitions);

protected:
    /// The clone of `source` in `model`, into which the net has been copied already.
    ///
    /// It takes over the places and transitions named like those of `source`, the model's working-hour group of the
    /// same id and a copy of the history. With a `location`, all its places share that one.
    PremiseElement(const PremiseElement& source, CpnModel& model, const Ref<CpnLocation>& location = nullptr);

    /// Builds the sub-net of an element made from a project.
    virtual void BuildNet() {}
    /// Finishes a clone whose guards have been bound.
    virtual void CompleteClone() {}
    /// The kind's guards; the table must live as long as the program.
    virtual const GuardTable& Guards() const;

    /// What the names of the sub-net begin with: the id, unless several sub-nets share that. It is asked once, when the
    /// first name is made, and must not change afterwards.
    virtual std::string NetPrefix() const;
    /// The prefix with `suffix`, such as ".inarc.9.ctrl", after it.
    Symbol NetName(std::string_view suffix) const;
    /// The prefix with `kind` and `number` after it, such as ".plc.3".
    Symbol NetName(std::string_view kind, int number) const;

    /// Append a place or transition, named for its position unless a name is given.
    CpnPlace& AddPlace(const Ref<CpnLocation>& location, int capacity = UNBOUNDED);
    CpnPlace& AddPlace(Symbol name, const Ref<CpnLocation>& location, int capacity = UNBOUNDED);
    CpnTransition& AddTransition(std::string_view preGuard, std::string_view postGuard = {});
    CpnTransition& AddTransition(Symbol name, std::string_view preGuard, std::string_view postGuard = {});
    /// Draw the arc of that number and enter it at both its ends.
    CpnInpArc& AddInputArc(int number, CpnPlace& place, CpnTransition& transition);
    CpnOutArc& AddOutputArc(int number, CpnTransition& transition, CpnPlace& place);
    CpnInpArc& AddInputArc(Symbol name, CpnPlace& place, CpnTransition& transition);
    CpnOutArc& AddOutputArc(Symbol name, CpnTransition& transition, CpnPlace& place);
    CpnInpArc& AddControlArc(Symbol name, CpnPlace& place, CpnTransition& transition);
    /// One row of a net's table of numbered arcs.
    struct InputArcRow
    {
        CpnPlace& Place;
        CpnTransition& Transition;
    };
    struct OutputArcRow
    {
        CpnTransition& Transition;
        CpnPlace& Place;
    };
    /// Draw the numbered arcs of a table, in the order of its rows. The net's first table numbers its rows 0, 1, 2 and
    /// on, and each further one goes on from there, so that a net can be drawn in groups, one for each token's round.
    void AddInputArcs(std::initializer_list<InputArcRow> arcs);
    void AddOutputArcs(std::initializer_list<OutputArcRow> arcs);

private:
    friend class CpnModel; // It takes the second step of construction.

    /// The guards of one transition of a clone, until they can be bound.
    struct GuardNames
    {
        std::string_view PreGuard;
        std::string_view PostGuard;
    };

    void completeConstruction();
    void CloneCpnElements(const PremiseElement& source, const Ref<CpnLocation>& location);
    Ptr<CpnTransition> firstTransition() const;
    /// The three places that a count of stock reads.
    struct StockPlaces
    {
        Ptr<CpnPlace> First;
        Ptr<CpnPlace> Second;
        Ptr<CpnPlace> Third;
    };
    /// The received, worked and waiting to be attached places.
    const StockPlaces& inStockPlaces() const;
    /// The routed, waiting for release and waiting for shipping places.
    const StockPlaces& outStockPlaces() const;
    /// The prefix followed by `kind`, in a buffer of the thread's that the next name overwrites.
    std::string& netNameText(std::string_view kind) const;
    /// The prefix followed by `kind`, as a symbol made the first time that `stem` is asked for.
    Symbol arcStem(Symbol& stem, std::string_view kind) const;

    CpnModel* _model;
    ElementType _type;
    bool _isCloned = false;
    List<Ptr<CpnPlace>> _places;
    /// An element's places stand once its net is built, so a count asks which they are only the first time; a copy
    /// asks for its own.
    mutable StockPlaces _inStock;
    mutable StockPlaces _outStock;
    std::uint64_t _stockChanges = 0;
    ChangeWatch _watch;
    Ptr<const CpnPlace> _watchedPlace; ///< The place that has a watch of its own.
    ChangeWatch _placeWatch;
    List<Ptr<CpnTransition>> _transitions;
    Ptr<Station> _asStation;
    Ptr<WorkUnit> _asWorkUnit;
    Ptr<Device> _asDevice;
    Ptr<WorkingHourGroup> _group;
    std::unique_ptr<HistoricalData> _history;
    Symbol _id;
    Symbol _name;
    Symbol _outputId;
    Symbol _workPoint;
    List<GuardNames> _unboundGuards;
    /// The prefix of the names, kept from the first name made, since a station's net makes some ninety of them.
    mutable std::string _netPrefix;
    mutable bool _hasNetPrefix = false;
    Symbol _inArcStem;      ///< Of the numbered input arcs.
    Symbol _outArcStem;     ///< Of the numbered output arcs.
    int _nextInArcRow = 0;  ///< The number of the next input arc that a table draws.
    int _nextOutArcRow = 0; ///< The number of the next output arc that a table draws.
};

} // namespace quorvik::engine
