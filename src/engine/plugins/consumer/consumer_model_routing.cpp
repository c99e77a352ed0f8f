#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"

#include <array>

namespace quorvik::engine {
namespace {

constexpr std::string_view DIAGNOSIS1 = "DIAGNOSIS1";
constexpr std::string_view DIAGNOSIS2 = "DIAGNOSIS2";
constexpr std::string_view MODEL_DECISION = "MODELDECISION";
constexpr std::string_view MODEL_CHECK = "MODELCHECK";

// Where diagnosis sends a returned battery: to be taken apart, to be reused as it stands (scenario 2), or checked.
constexpr std::string_view DIAGNOSED = "F38";
constexpr std::string_view REUSED_AS_IT_STANDS = "F35";
constexpr std::string_view CHECKED_FURTHER = "F41";

/// A model check station and where it sends modules of model 11 (or none), 12 and 13.
struct ModelCheckRow
{
    std::string_view station;
    std::array<std::string_view, 3> byModel;
};

constexpr std::array<ModelCheckRow, 4> MODEL_CHECKS{{{"F46", {"F51", "F52", "F57"}},
                                                     {"F63", {"F48", "F37", "F53"}},
                                                     {"F62", {"F50", "F43", "F56"}},
                                                     {"F64", {"F49", "F42", "F55"}}}};

constexpr int ROUTE_MODE = 6;
/// Any one window suffices rather than all of them.
constexpr double ANY_WINDOW = 1;

/// A station's id is its layout's key, a tab and its name.
std::size_t nameStart(const std::string& stationId)
{
    const std::size_t tab = stationId.rfind('\t');
    return tab == std::string::npos ? 0 : tab + 1;
}

std::string_view stationNameOf(Symbol stationId)
{
    const std::string& id = stationId.Text();
    return std::string_view(id).substr(nameStart(id));
}

} // namespace

/// Brings the part's records up to date for the station it is at, then chooses where it goes.
Symbol ConsumerModel::SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token)
{
    const Ref<UserData> user = SelectProductConsumer(token);
    const Symbol type = getPartStatusType(token.PartId());
    const Symbol name = model.GetStationName(stationId);
    IToken& updated = updatePartParams(model, Symbol(), name, user, type, token);
    return getNextStationID(model, agent, stationId, updated, type);
}

/// The user who has the product, carried by the product or by the part it was sold as.
Ref<UserData> ConsumerModel::SelectProductConsumer(IToken& token)
{
    if (const Ref<UserData> user = token.Option().As<UserData>())
        return user;
    const std::optional<List<Ref<IToken>>> components = token.Tokens();
    if (!components || components->empty())
        return nullptr;
    const Ref<UserData> user = components->front()->Option().As<UserData>();
    if (user)
        token.SetOption(user);
    return user;
}

Symbol ConsumerModel::getNextStationID(IModel& model, IAgent& agent, Symbol stationId, IToken& token, Symbol type)
{
    for (const auto& [previous, next] : agent.GetPartProcTable(token.PartId(), stationId))
        if (const Symbol chosen = getNextStationID(model, agent, stationId, token, type, next); !chosen.IsEmpty())
            return chosen;
    return {};
}

/// Diagnosis, model decision and model check stations follow the life-cycle model's own rules; every other station
/// sends a product to the first station whose windows it lies in.
Symbol ConsumerModel::getNextStationID(IModel& model, IAgent& agent, Symbol stationId, IToken& token, Symbol type,
                                       Symbol processId)
{
    const List<Symbol> candidates = agent.GetProcessRelatedPlaceIDs(processId);
    const std::string role = getAgentUnitUserSetting(agent, stationId);
    if (role == DIAGNOSIS1)
        return stationInSameLayout(stationId, DIAGNOSED);
    if (role == DIAGNOSIS2)
        return stationInSameLayout(stationId, CheckScenario2(token, model) ? REUSED_AS_IT_STANDS : CHECKED_FURTHER);
    if (role == MODEL_DECISION)
        return SelectNextModelStationId(model, agent, candidates);
    if (role == MODEL_CHECK) {
        ensureUserParams(token);
        return modelCheckStation(stationId, returnModuleModelbyIdentifyingHis(token));
    }
    return SelectNextStationId(type, token, agent, candidates);
}

Symbol ConsumerModel::modelCheckStation(Symbol stationId, double moduleModel) const
{
    int column = 0;
    if (moduleModel == 0 || moduleModel == 11)
        column = 0;
    else if (moduleModel == 12)
        column = 1;
    else if (moduleModel == 13)
        column = 2;
    else
        return {};
    const std::string_view name = stationNameOf(stationId);
    for (const ModelCheckRow& row : MODEL_CHECKS)
        if (row.station == name)
            return stationInSameLayout(stationId, row.byModel[column]);
    return {};
}

Symbol ConsumerModel::SelectNextStationId(Symbol type, IToken& token, IAgent& agent, const List<Symbol>& candidates)
{
    for (const Symbol candidate : candidates) {
        const Ptr<const List<double>> window = routeWindow(agent, candidate);
        if (!window)
            continue;
        const bool any = (*window)[ROUTE_MODE] == ANY_WINDOW;
        bool taken = false;
        if (type == S_DISTANCE) {
            const Record car = GetPartEvaluateValue(token, "DIST"_sym);
            const bool distance = IsDistTargetRoute((*car)[0], *window);
            const bool age = IsAgeTargetRoute((*car)[2], *window);
            taken = any ? distance || age : distance && age;
        } else if (type == S_SOH) {
            const Record battery = GetPartEvaluateValue(token, "SOH"_sym);
            taken = IsSohTargetRoute((*battery)[0], *window);
        } else {
            const Record car = GetPartEvaluateValue(token, "DIST"_sym);
            const Record battery = GetPartEvaluateValue(token, "SOH"_sym);
            const bool soh = IsSohTargetRoute((*battery)[0], *window);
            const bool distance = IsDistTargetRoute((*car)[0], *window);
            const bool age = IsAgeTargetRoute((*car)[2], *window);
            taken = any ? soh || distance || age : soh && distance && age;
        }
        if (taken)
            return candidate;
    }
    return {};
}

/// At a model decision station the first window is one of time: the models built then.
Symbol ConsumerModel::SelectNextModelStationId(IModel& model, IAgent& agent, const List<Symbol>& candidates)
{
    for (const Symbol candidate : candidates) {
        const Ptr<const List<double>> window = routeWindow(agent, candidate);
        if (window && IsTimeTargetRoute(model, *window))
            return candidate;
    }
    return {};
}

Ptr<const List<double>> ConsumerModel::routeWindow(IAgent& agent, Symbol candidate)
{
    if (!_route_params.Contains(candidate))
        SetRouteUnitParamsOnStation(agent, candidate);
    return _route_params.Find(candidate);
}

/// Reads "low,high;low,high;low,high" for distance, health and age, with ";OR" at the end when one window suffices.
void ConsumerModel::SetRouteUnitParamsOnStation(IAgent& agent, Symbol candidate)
{
    const std::string text = getUnitParameter(agent, candidate, "UNIT_PARAMETER"_sym);
    if (text.empty())
        return;
    const List<std::string> parts = Split(text, ';');
    if (parts.size() < 3)
        throw FormatError("The route windows \"" + text + "\" of station " + candidate.Text() +
                          " are not three pairs.");
    List<double> window;
    for (int i = 0; i < 3; ++i) {
        const List<std::string> pair = Split(parts[i], ',');
        if (pair.size() < 2)
            throw FormatError("The route windows \"" + text + "\" of station " + candidate.Text() +
                              " are not three pairs.");
        for (int j = 0; j < 2; ++j) {
            const std::optional<double> bound = TryParseDouble(pair[j]);
            if (!bound)
                return;
            window.push_back(*bound);
        }
    }
    window.push_back(EqualsIgnoreCase(parts.back(), "OR") ? ANY_WINDOW : 0);
    _route_params.Set(candidate, std::move(window));
}

/// Scenario 2 reuses a battery as it stands: its modules are of a model still being built, and it is healthy enough.
bool ConsumerModel::CheckScenario2(IToken& token, IModel& model)
{
    const double module = returnModuleModelbyIdentifyingHis(token);
    const auto [start, end] = GetModelManuTime(module, "MOD_SOH"_sym);
    const double now = model.CurrentTime();
    return start <= now && now < end && (*GetPartEvaluateValue(token, "SOH"_sym))[0] >= 80;
}

std::pair<double, double> ConsumerModel::GetModelManuTime(double modelName, Symbol category) const
{
    if (modelName == 0)
        return {-3650, 0};
    const List<ModelList>* list = modelListOf(category);
    if (!list)
        return {0, 0};
    std::pair<double, double> window{0, 0};
    for (const ModelList& row : *list)
        if (row.ModelName == modelName)
            window = {row.ProductionStartTime, row.ProductionEndTime};
    return window;
}

const List<ModelList>* ConsumerModel::modelListOf(Symbol category) const
{
    ConsumerMarket& market = Market();
    if (category == "MOD_SOH")
        return &market.ModModelList;
    if (category == "LIB_SOH")
        return &market.LibModelList;
    if (category == "MODPART_SOH")
        return &market.ModpartModelList;
    if (category == "CAR_DIST")
        return &market.CarModelList;
    return nullptr;
}

/// The station of that name in the layout of the given station.
Symbol ConsumerModel::stationInSameLayout(Symbol stationId, std::string_view name) const
{
    const std::pair key(stationId, name);
    if (const Ptr<const Symbol> known = _namedStations.Find(key))
        return *known;
    const std::string& id = stationId.Text();
    return _namedStations.Set(key, Symbol(id.substr(0, nameStart(id)) + std::string(name)));
}

/// The model of the module that went last into the product, looked for down its last parts.
double ConsumerModel::returnModuleModelbyIdentifyingHis(IToken& token) const
{
    std::optional<List<Ref<IToken>>> components = token.Tokens();
    while (components && !components->empty()) {
        const Ref<IToken> last = components->back();
        if (last->PartId() == "MOD_SOH") {
            const Record battery = storedRecord(*last, "SOH"_sym);
            return battery ? (*battery)[10] : 0;
        }
        components = last->Tokens();
    }
    return 0;
}

bool ConsumerModel::IsDistTargetRoute(double distance, const List<double>& window)
{
    return window[0] <= distance && distance < window[1];
}

bool ConsumerModel::IsSohTargetRoute(double soh, const List<double>& window)
{
    return window[2] <= soh && soh < window[3];
}

bool ConsumerModel::IsAgeTargetRoute(double age, const List<double>& window)
{
    return window[4] <= age && age < window[5];
}

bool ConsumerModel::IsTimeTargetRoute(IModel& model, const List<double>& window)
{
    const double now = model.CurrentTime();
    return window[0] <= now && now < window[1];
}

} // namespace quorvik::engine
