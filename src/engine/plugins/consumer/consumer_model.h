#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

class Consumer;
class IAgent;
class IModel;
class IStation;
class SecondConsumer;
class UserData;
struct ConsumerMarket;
struct ModelList;

/// The battery market as an agent's decision plug-in: first users buy cars and batteries, drive them and bring them
/// back, second users take used batteries home, and the returned items are routed to diagnosis, reuse,
/// remanufacturing and recycling. The state of a product travels in its token's user parameters; the users, the
/// generator and the visit clocks are the model's market, shared by all its consumer-model agents.
class ConsumerModel : public IAgentPlugIn
{
public:
    /// A product's state: a numeric record per evaluation key.
    using Record = Ref<List<double>>;
    /// The ids of the tokens that a selection has handed out so far.
    using SelectedIds = SlotSet<int>;
    using Users = List<Ref<UserData>>;

    static constexpr std::string_view VISIT_INTERVAL = "VISIT_TIME_INTERVAL";
    static constexpr std::string_view NUM_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view NUM_CONSUMERS2 = "NUMBER_OF_CONSUMERS2";
    static constexpr std::string_view NUM_VISITORS = "NUMBER_OF_VISITORS";
    static constexpr std::string_view ROUTE_UNIT = "SELECT_ROUTE_UNIT";
    static constexpr std::string_view SELECT_GROUP_UNIT = "SELECT_GROUP_PART_UNIT";
    static constexpr std::string_view SELECT_PRODUCT_UNIT = "SELECT_PRODUCT_UNIT";
    static constexpr std::string_view PAREMETER_UNIT = "PARAMETER_SET_UNIT";
    static constexpr std::string_view UNIT_PARAMETER = "UNIT_PARAMETER";
    static constexpr std::string_view UNIT_USER_SET = "USER_SET";
    static constexpr std::string_view ALLOCATION = "ALLOCATION_METHOD";
    static constexpr std::string_view S_DISTANCE = "DIST";
    static constexpr std::string_view S_SOH = "SOH";
    static constexpr std::string_view S_BOTH = "BOTH";
    static constexpr std::string_view COUNTRY = "USER_COUNTRY";
    static constexpr std::string_view GROUP = "GROUP";

    static constexpr int BATTERY_RECORD_SIZE = 14;
    static constexpr int CAR_RECORD_SIZE = 13;

    ConsumerModel();
    ~ConsumerModel() override;

    // The plug-in contract.
    Symbol AgentModel() const override;
    void Initialize(IAgent& agent, double startTime, int seed) override;
    Ref<IAgentPlugIn> Clone() const override;
    Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) override;
    Tokens SelectPartsLogic(IModel& model, IAgent& agent, Symbol stationId, const TokensByPart& offered) override;
    List<Tokens> SelectGroupPartLogic(IModel& model, IAgent& agent, Symbol stationId,
                                      const TokensByPart& offered) override;
    Tokens SelectProductLogic(IModel& model, IAgent& agent, Symbol stationId, const Tokens& offered) override;
    bool IsSatisfyCondition(IAgent& agent, IStation& station) override;
    bool IsExecuteEventTime(IAgent& agent, Symbol stationId, double now, double& nextTime) override;
    std::optional<std::string> OutputResult() override;

    /// The market of the model this plug-in was last initialised for; throws before that.
    ConsumerMarket& Market() const;
    const SlotMap<std::string, double>& PayUser1st() const { return _payUser1st; }
    const SlotMap<std::string, double>& PayUser2nd() const { return _payUser2nd; }
    /// What the last first users' selection left of its statistics line; empty after each selection.
    const std::string& StatisticsBuffer() const { return _sb; }

    // Part records and their first values.
    Record GetPartEvaluateValue(IToken& token, Symbol key);
    bool HasPartTagUserParams(const IToken& token, Symbol key) const;
    Record CreateTokenUserParams(IToken& token, Symbol key);
    Record GetHistoryBackTokenUsageQuantity(Symbol key, const List<Ref<IToken>>& tokens);
    static bool IsBetterValues(Symbol key, const List<double>& current, const List<double>& candidate);
    Symbol getPartStatusType(Symbol partId) const;
    List<double> CreateInitialSoh();
    List<double> CreateCar();
    double CreateInitialCarAge();
    double distCulculate();
    /// The price of a battery at full health, less its fixed part.
    static double CalculatePrice100();
    static double CalculatePriceCar();

    // Updates after a use, for new parts and for the model stamp.
    IToken& updatePartParams(IModel& model, Symbol ignored, Symbol stationName, Ref<UserData> user, Symbol type,
                             IToken& token);
    void updatePartParamsAfter1stUse(IModel& model, Symbol stationName, Consumer& user, Symbol type, IToken& token);
    static double CalculateSOH(const Consumer& user, double ageBefore, double soh);
    double SettingPriceCar(IToken& token);
    double SettingPriceLib(IToken& token);
    void UpdatePayValue(IModel& model, const Consumer& user);
    void updatePartParamsAfter2ndUse(IModel& model, Symbol stationName, SecondConsumer& user, Symbol type,
                                     IToken& token);
    static double CalculateSOH2(const SecondConsumer& user, double age, double soh);
    void UpdatePayValue2(IModel& model, const SecondConsumer& user);
    Ref<UserParamTable> CreateNewPartParams(Symbol type, IModel& model);
    void UpdateModelParams(IModel& model, Symbol type, IToken& token);
    void SetCurrentPartParams(Symbol type, IToken& token);

    // Visit timing and release conditions.
    bool isEventTime(IAgent& agent, Symbol stationId, Symbol unitKind, double now, double& nextTime);
    double getNextEventTime(Symbol group, double now, double interval);
    int CountParts(IStation& station, Symbol partId, Symbol type);
    bool IsNewProduct(IToken& token, Symbol type);
    /// A setting of the station's route unit, else of its parameter unit, as text; empty when neither has it.
    static std::string getUnitParameter(const IAgent& agent, Symbol stationId, Symbol name);
    static std::string getAgentUnitGroupId(const IAgent& agent, Symbol stationId);
    static std::string getAgentUnitUserSetting(const IAgent& agent, Symbol stationId);

    // Routing of returned items.
    Ref<UserData> SelectProductConsumer(IToken& token);
    Symbol getNextStationID(IModel& model, IAgent& agent, Symbol stationId, IToken& token, Symbol type);
    Symbol getNextStationID(IModel& model, IAgent& agent, Symbol stationId, IToken& token, Symbol type,
                            Symbol processId);
    Symbol SelectNextStationId(Symbol type, IToken& token, IAgent& agent, const List<Symbol>& candidates);
    Symbol SelectNextModelStationId(IModel& model, IAgent& agent, const List<Symbol>& candidates);
    void SetRouteUnitParamsOnStation(IAgent& agent, Symbol candidate);
    bool CheckScenario2(IToken& token, IModel& model);
    std::pair<double, double> GetModelManuTime(double modelName, Symbol category) const;
    double returnModuleModelbyIdentifyingHis(IToken& token) const;
    static bool IsDistTargetRoute(double distance, const List<double>& window);
    static bool IsSohTargetRoute(double soh, const List<double>& window);
    static bool IsAgeTargetRoute(double age, const List<double>& window);
    static bool IsTimeTargetRoute(IModel& model, const List<double>& window);

    // Release after retention.
    Tokens retentionBreakLogic(IModel& model, Symbol kind, const TokensByPart& held);
    static double getHistoryBackEndWorkTime(IToken& token);
    static double getPartEndWorkTime(IToken& token);
    static bool HasHistory(IToken& token);

    // Group part selection.
    int GetMinimumPartCount(const TokensByPart& held) const;
    Users collectVisitors(const SlotSet<Ref<UserData>>& population, int count);
    using Group = std::pair<Ref<IToken>, Ref<IToken>>;
    void selectGroupPartBySoh(Symbol type, const Tokens& tokens, Symbol allocation, const Users& visitors,
                              List<Group>& groups, SelectedIds& used);
    void selectGroupPartByDistance(Symbol type, const Tokens& tokens, const Users& visitors, List<Group>& groups,
                                   SelectedIds& used);
    Tokens SelectMinimumDeltaCarAgeParts(Symbol type, const Tokens& tokens, const List<double>& requiredAges,
                                         SelectedIds& used);
    Ref<IToken> SelectTargetPartByCarAge(Symbol type, const Tokens& tokens, double requiredAge, SelectedIds& used);
    bool isTargetPart11(Symbol type, const Ref<IToken>& current, IToken& candidate, double requiredAge);

    // Product selection: the entry, the station settings and the visitors.
    static std::string SetUseUnitParamsUser(const IAgent& agent, Symbol stationId);
    static std::string getSelectUnitUserSetting(const IAgent& agent, Symbol stationId);
    static std::string getAllocationMethodType(const IAgent& agent, Symbol stationId);
    static std::string getAgentUnitParameter(const IAgent& agent, Symbol stationId);
    void setUseUnitParams(const IAgent& agent, Symbol stationId);
    const SlotMap<Symbol, List<std::string>>& UseParams() const { return _use_params; }
    static Users selectTopIndexConsumers(const SlotSet<Ref<UserData>>& pool, int count);
    Users selectRandomIndexConsumers(const SlotSet<Ref<UserData>>& pool, int count);

    // First users.
    Tokens SelectProductLogic1st(IModel& model, IAgent& agent, Symbol stationId, const Tokens& candidates);
    static List<double> GetVisitorSohs(const Users& visitors, Symbol method);
    static List<double> GetVisitorCarAge(const Users& visitors);
    static double CalcVisitorReqSoh(const Consumer& user, Symbol method);
    static double LOWESTSOH(const Consumer& user);
    static double DSOH(double soh, const Consumer& user);
    Tokens SelectMinimumDeltaParts(const Tokens& candidates, const List<double>& requiredSohs,
                                   const List<double>& carAges, SelectedIds& selected);
    Ref<IToken> SelectTargetPart(const Tokens& candidates, double requiredSoh, double carAge, SelectedIds& selected);
    bool IsTargetPart(const Ref<IToken>& current, IToken& candidate, double requiredSoh, double carAge);
    Tokens SelectMinimumDeltaPartsforrequiredSOH100(const Tokens& candidates, const List<double>& requiredSohs,
                                                    const List<double>& carAges, SelectedIds& selected);
    Ref<IToken> SelectTargetProductforrequiredSOH100(const Tokens& candidates, double requiredSoh, double carAge,
                                                     SelectedIds& selected);
    bool IsTargetPartforrequiredSOH(const Ref<IToken>& current, IToken& candidate, double requiredSoh, double carAge);
    bool retentionExist(double low, double high, const Tokens& candidates, Symbol key, const SelectedIds& selected);
    void DigitChange(IToken& token, int decimals);
    std::string CreateConsumberProductString(const List<double>& user, IToken& token) const;
    static std::string CreatePartString(const UserParamTable& params);
    static std::string DoubleArrayToString(const List<double>& values, std::string_view separator);

    // Second users.
    Tokens SelectProductLogic2nd(IModel& model, IAgent& agent, Symbol stationId, const Tokens& candidates);
    static List<double> GetVisitorSohs2(const IAgent* agent, const Users& visitors, Symbol method);
    static double CalcVisitorReqSoh2(const IAgent* agent, const SecondConsumer& user, Symbol method);
    static double LOWESTSOH2(const IAgent* agent, const SecondConsumer& user);
    static double DSOH2(double soh, const SecondConsumer& user);
    static double STOPSOH(double lowest, const SecondConsumer& user, double soh);
    static List<double> getAnnuAlIncomes(const Users& users, std::string_view ignored = {});
    Tokens SelectMinimumDeltaSOHParts(Symbol key, const Tokens& candidates, const List<double>& required,
                                      SelectedIds& selected);
    Ref<IToken> SelectTargetPart(Symbol key, const Tokens& candidates, double required, SelectedIds& selected);
    bool IsTargetPart(Symbol key, const Ref<IToken>& current, IToken& candidate, double required);
    Tokens SelectMinimumDeltaSOHPartsforrequiredSOH100(Symbol key, const Tokens& candidates,
                                                       const List<double>& required, SelectedIds& selected);
    Ref<IToken> SelectTargetPartforrequiredSOH100(Symbol key, const Tokens& candidates, double required,
                                                  SelectedIds& selected);
    bool IsTargetPartforrequiredSOH100(Symbol key, const Ref<IToken>& current, IToken& candidate, double required);

    // The preference choice.
    Tokens SelectOptimizedLIBs(Symbol method, const Tokens& candidates, const List<double>& required,
                               SelectedIds& selected, const List<double>& incomes);
    Tokens SelectOptimizedLIBs2nd(Symbol method, const Tokens& candidates, const List<double>& required,
                                  SelectedIds& selected, const List<double>& incomes);
    Ref<IToken> selectOptimizedTargetPart(Symbol method, const Tokens& candidates, double required, double income,
                                          SelectedIds& selected);
    Ref<IToken> selectOptimizedTargetPart2nd(Symbol method, const Tokens& candidates, double required, double income,
                                             SelectedIds& selected);

private:
    enum class PreferenceUsers
    {
        First,
        Second,
    };

    /// A battery's price at a state of health: its share of the price at full health and a fixed part.
    static double batteryPriceAt(double soh);
    /// A car's price at a distance: falling linearly to the fixed part at 80,000 km, and below it beyond.
    static double carPriceAt(double distance);
    /// The key a record is stored and compared under: a product with both records is judged by its battery.
    static Symbol recordKeyOf(Symbol key);
    /// Gives the token an empty set of user parameters when it has none yet.
    static void ensureUserParams(IToken& token);
    void createStakeholders(const ParameterTable<std::string>& rows, const IAgent& agent);
    void createItemInfos(const ParameterTable<std::string>& rows);
    Record storedRecord(IToken& token, Symbol key) const;
    void carUpdateAfter1stUse(const Consumer& user, IToken& token);
    void batteryUpdateAfter1stUse(const Consumer& user, double requiredSoh, IToken& token);
    Symbol modelCheckStation(Symbol stationId, double moduleModel) const;
    Symbol stationInSameLayout(Symbol stationId, std::string_view name) const;
    const List<ModelList>* modelListOf(Symbol category) const;
    Ptr<const List<double>> routeWindow(IAgent& agent, Symbol candidate);
    Users chooseVisitors(const SlotSet<Ref<UserData>>& pool, const IAgent& agent, Symbol stationId, int candidateCount);
    void assignGroupPart(int position, const Ref<UserData>& visitor, const Ref<IToken>& chosen, Symbol type,
                         bool batteryLayout, List<Group>& groups);
    void releaseDroppedGroup(const TokensByPart& offered, const Ref<UserData>& visitor);
    Ref<IToken> selectOptimized(PreferenceUsers users, Symbol method, const Tokens& candidates, double required,
                                double income, SelectedIds& selected);

    double _initialTime = 0;
    bool _isOutputed = false;
    std::string _sb;
    SlotMap<Symbol, List<std::string>> _use_params;
    SlotMap<Symbol, List<double>> _route_params;
    SlotMap<std::string, double> _payUser1st;
    SlotMap<std::string, double> _payUser2nd;
    /// The fixed stations of the life-cycle model as ids in the layouts of the stations that send there.
    mutable SlotMap<std::pair<Symbol, std::string_view>, Symbol> _namedStations;
    /// Status types read from part ids that no item table names.
    mutable SlotMap<Symbol, Symbol> _statusTypesFromIds;
    Ptr<ConsumerMarket> _market;
    /// The market of an agent outside any model, which has no plug-ins to share one with.
    Ref<ConsumerMarket> _ownMarket;
};

} // namespace quorvik::engine
