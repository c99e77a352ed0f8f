/*
 * Builds a device's net of places and transitions and ties it to the controller and the stations.
 * createCpnElements makes the transitions and places, then the arcs, and puts in the tokens last;
 * ConnectController and ConnectToStation need that net and add further arcs to it. The device
 * token goes from ready through receive to the switch, on to the place of the chosen task, and by
 * way of finish and release back to ready. A second token, the idle one, is lent to a station for
 * work and returns through the work transition.
 */
#include "engine/elements/transport/devices/device.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

/// A device is released only after the stations have dealt with the same instant.
constexpr int RELEASE_LANE = 3;

struct Link
{
    int Transition;
    int Place;
};

// Guards find their arcs by position, so the order of these two tables matters.

constexpr Link INPUTS[] = {
    {Device::TRANS_RELEASE, Device::PLACE_FINISH}, {Device::TRANS_RELEASE, Device::PLACE_PROCESS},
    {Device::TRANS_RECEIVE, Device::PLACE_READY},  {Device::TRANS_SWITCH, Device::PLACE_RECEIVE},
    {Device::TRANS_SWITCH, Device::PLACE_IDLING},  {Device::TRANS_M_WORK, Device::PLACE_M_WORK},
    {Device::TRANS_S_WORK, Device::PLACE_S_WORK},  {Device::TRANS_LOAD, Device::PLACE_LOAD},
    {Device::TRANS_UNLOAD, Device::PLACE_UNLOAD},  {Device::TRANS_UNLOAD, Device::PLACE_HOLD},
    {Device::TRANS_MOVE, Device::PLACE_MOVE},      {Device::TRANS_FIN_UNLOAD, Device::PLACE_FIN_UNLOAD},
};

// Loading and unloading list the device's arc ahead of the part's, here and in the unload inputs,
// and their guards pick the part's arc by position. A link put in between would shift it.
constexpr Link OUTPUTS[] = {
    {Device::TRANS_RELEASE, Device::PLACE_READY},     {Device::TRANS_RECEIVE, Device::PLACE_RECEIVE},
    {Device::TRANS_RECEIVE, Device::PLACE_PROCESS},   {Device::TRANS_SWITCH, Device::PLACE_M_WORK},
    {Device::TRANS_SWITCH, Device::PLACE_S_WORK},     {Device::TRANS_SWITCH, Device::PLACE_LOAD},
    {Device::TRANS_SWITCH, Device::PLACE_UNLOAD},     {Device::TRANS_SWITCH, Device::PLACE_MOVE},
    {Device::TRANS_SWITCH, Device::PLACE_FINISH},     {Device::TRANS_M_WORK, Device::PLACE_FINISH},
    {Device::TRANS_M_WORK, Device::PLACE_IDLING},     {Device::TRANS_S_WORK, Device::PLACE_FINISH},
    {Device::TRANS_S_WORK, Device::PLACE_IDLING},     {Device::TRANS_LOAD, Device::PLACE_FINISH},
    {Device::TRANS_LOAD, Device::PLACE_HOLD},         {Device::TRANS_UNLOAD, Device::PLACE_FIN_UNLOAD},
    {Device::TRANS_UNLOAD, Device::PLACE_UNHOLD},     {Device::TRANS_MOVE, Device::PLACE_FINISH},
    {Device::TRANS_FIN_UNLOAD, Device::PLACE_FINISH},
};

struct TokenKind
{
    std::string_view Suffix;
    CpnTokenType Colour;
};

// Types without a case of their own get the worker's suffix and colour, so a new kind of device
// that differs needs its case here.
TokenKind tokenKindOf(ElementType type)
{
    switch (type) {
    case ElementType::TowTractor:
        return {".agv", CpnTokenType::Agv};
    case ElementType::Robot:
        return {".robot", CpnTokenType::Robot};
    case ElementType::Crane:
        return {".crane", CpnTokenType::Crane};
    default:
        return {".worker", CpnTokenType::Worker};
    }
}

} // namespace

/// Every pre-guard refuses, and changes nothing, while the device's token is not at its transition.
const GuardTable& Device::Guards() const
{
    // The test concerns a transition's first input, so the device's place has to head each
    // transition's links in INPUTS; the arcs from stations and the controller are added later and
    // stay behind it. Post-guards go without the test, as they end a firing already begun.
    constexpr NamedGuard::IdleWhileFirstInputEmpty withoutToken;
    static const GuardTable guards{
        {"ReleaseGuard", &Device::ReleaseGuard, withoutToken},
        {"PostReleaseGuard", &Device::PostReleaseGuard},
        {"ReceiveGuard", &Device::ReceiveGuard, withoutToken},
        {"SelectGuard", &Device::SelectGuard, withoutToken},
        {"MasterWorkGuard", &Device::MasterWorkGuard, withoutToken},
        {"PostMasterWorkGuard", &Device::PostMasterWorkGuard},
        {"SlaveWorkGuard", &Device::SlaveWorkGuard, withoutToken},
        {"PostSlaveWorkGuard", &Device::PostSlaveWorkGuard},
        {"LoadGuard", &Device::LoadGuard, withoutToken},
        {"PostLoadGuard", &Device::PostLoadGuard},
        {"UnloadGuard", &Device::UnloadGuard, withoutToken},
        {"PostUnloadGuard", &Device::PostUnloadGuard},
        {"FinishUnloadGuard", &Device::FinishUnloadGuard, withoutToken},
        {"PostFinishUnloadGuard", &Device::PostFinishUnloadGuard},
        {"MoveGuard", &Device::MoveGuard, withoutToken},
        {"PostMoveGuard", &Device::PostMoveGuard},
    };
    return guards;
}

void Device::createCpnElements(ElementType type)
{
    // The capacity holds no part back: only a transition without a post-guard of its own would mind it.
    createCommonNet(1);
    // INPUTS has twelve links, counted from 0 to 11, and this suffix carries the count on; a link
    // added there calls for a new number here.
    AddControlArc(NetName(".inarc.12"), PlaceAt(PLACE_UNHOLD), TransitionAt(TRANS_FIN_UNLOAD));
    createTokens(type);
}

// Arcs need both their ends, so they come last. The transitions are added without an index, so
// their sequence has to agree with the TRANS_ constants given to TransitionAt, and each guard name
// must be a key in Guards().
void Device::createCommonNet(int partCapacity)
{
    AddTransition("ReleaseGuard", "PostReleaseGuard").SetOrder(RELEASE_LANE);
    AddTransition("ReceiveGuard");
    AddTransition("SelectGuard");
    AddTransition("MasterWorkGuard", "PostMasterWorkGuard");
    AddTransition("SlaveWorkGuard", "PostSlaveWorkGuard");
    AddTransition("LoadGuard", "PostLoadGuard");
    AddTransition("UnloadGuard", "PostUnloadGuard");
    AddTransition("MoveGuard", "PostMoveGuard");
    AddTransition("FinishUnloadGuard", "PostFinishUnloadGuard");

    for (int index = PLACE_READY; index <= PLACE_FIN_UNLOAD; ++index) {
        // partCapacity applies to these two part places alone; the others have a fixed capacity of
        // 1.
        if (index == PLACE_HOLD || index == PLACE_UNHOLD)
            AddPlace(_loc, partCapacity).SetTypeCode(CpnPlaceTypeCode::ProductPlace);
        else
            AddPlace(_loc, 1);
    }
    // A part that is put down wakes only the station it is bound for, not all that the device serves.
    PlaceAt(PLACE_UNHOLD).CreateTargetArcs();

    for (int number = 0; const Link link : INPUTS)
        AddInputArc(number++, PlaceAt(link.Place), TransitionAt(link.Transition));
    for (int number = 0; const Link link : OUTPUTS)
        AddOutputArc(number++, TransitionAt(link.Transition), PlaceAt(link.Place));
}

// Sets the starting state: the device ready for an instruction, and the idle token waiting for the
// switch. The idle token bears the device's plain id and the device token a name made with the
// suffix of its kind, which tells them apart.
void Device::createTokens(ElementType type)
{
    const TokenKind kind = tokenKindOf(type);
    const auto idleToken = MakeRef<CpnToken>(Id(), Model().NextTokenCount(), CpnTokenType::Any);
    const auto deviceToken = MakeRef<CpnToken>(NetName(kind.Suffix), Model().NextTokenCount(), kind.Colour);
    PlaceAt(PLACE_READY).Add(deviceToken, true);
    PlaceAt(PLACE_IDLING).Add(idleToken, true);
}

// ---- Ties to the controller and the stations

void Device::ConnectController(CpnPlace& instructionPlace, CpnPlace& acknowledgePlace)
{
    AddOutputArc(NetName(".outarc.ack"), TransitionAt(TRANS_RELEASE), acknowledgePlace);
    AddInputArc(NetName(".inarc.Inst"), instructionPlace, TransitionAt(TRANS_RECEIVE));
}

void Device::ConnectToStation(Station& station)
{
    connectLoadStation(station);
    connectSetupWorkStation(station);
    if (const Ptr<WorkStation> workStation = Model().GetWorkStation(station.Id()))
        connectServiceStation(*workStation);
}

// The station's receive transition draws on the parts that the device has put down, and the load
// transition draws on the station's routed place. Either arc is left out when the station lacks
// that end. SelectLoadStationInpArc later tells the load arcs apart by the owner of their place.
void Device::connectLoadStation(Station& station)
{
    if (const Ptr<CpnTransition> receive = station.ReceiveTransition())
        AddInputArc(tieName(*receive->Owner(), ".inarc.unloadto"), *UnloadPartPlace(), *receive);
    if (const Ptr<CpnPlace> routed = station.RoutedPlace())
        AddInputArc(tieName(*routed->Owner(), ".inarc.loadfrom"), *routed, *LoadingTransition());
}

void Device::connectSetupWorkStation(Station& station)
{
    connectWorkPlaces(station, {".ap.outarc.arrived", ".ap.inarc.release"}, *station.AttachPartGrabDevicePlace(),
                      *station.AttachPartReleaseDevicePlace(), TRANS_M_WORK);
    connectWorkPlaces(station, {".rp.outarc.arrived", ".rp.inarc.release"}, *station.ReleasePartGrabDevicePlace(),
                      *station.ReleasePartReleaseDevicePlace(), TRANS_M_WORK);
}

void Device::connectServiceStation(WorkStation& station)
{
    connectWorkPlaces(station, {".slv.outarc.arrived", ".slv.inarc.release"}, *station.GrabDevicePlace(),
                      *station.ReleaseDevicePlace(), TRANS_S_WORK);
}

/// The way of the idle token: lent into `grab`, and handed back out of `release`.
void Device::connectWorkPlaces(const Station& station, const WorkPlaceArcs& names, CpnPlace& grab, CpnPlace& release,
                               int workTransition)
{
    // Lending goes through the switch for each kind of work; only the transition that takes the
    // token back differs.
    AddOutputArc(tieName(station, names.Arrived), TransitionAt(TRANS_SWITCH), grab);
    AddInputArc(tieName(station, names.Release), release, TransitionAt(workTransition));
}

// The suffix brings its own leading dot: device D1, station S2 and .ap.inarc.release give
// D1.S2.ap.inarc.release. The .ap, .rp and .slv parts keep the names of one station's pairs
// distinct.
Symbol Device::tieName(const PremiseElement& other, std::string_view suffix) const
{
    return Symbol(fmt::format("{}.{}{}", Id(), other.Id(), suffix));
}

} // namespace quorvik::engine
