#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/consumer/fade_curves.h"
#include "engine/plugins/contracts/i_model.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

constexpr std::string_view FIRST_USE_SUFFIX = ".1ST.USE";
constexpr std::string_view SECOND_USE_SUFFIX = ".2ND.USE";
constexpr std::string_view NEW_PART_SUFFIX = ".NEW";
constexpr std::string_view PRODUCTION_SUFFIX = ".PRO";

constexpr double PAYMENT_PER_KM = 28;
constexpr double PAYMENT_PER_HOUSE_USE_DAY = 33;
/// A used car is worth at least this.
constexpr double PRICE_FLOOR_OF_CAR = 4421;
constexpr int MANUFACTURE_TIME = 13;

/// A part that carries the model of its battery, module or module part, and where its battery record keeps it.
struct StampedPart
{
    std::string_view partId;
    List<ModelList> ConsumerMarket::*list;
    int index;
};

constexpr StampedPart STAMPED_PARTS[] = {{"MOD_SOH", &ConsumerMarket::ModModelList, 10},
                                         {"MODPART_SOH", &ConsumerMarket::ModpartModelList, 11},
                                         {"LIB_SOH", &ConsumerMarket::LibModelList, 12}};

bool endsWith(Symbol name, std::string_view suffix)
{
    return name.Text().ends_with(suffix);
}

/// Takes the user off the product, and off the part it was sold as, where the product found it.
void detachUser(IToken& token, const Ref<UserData>& user)
{
    token.SetOption(nullptr);
    token.SetWorktime(std::nullopt);
    if (const std::optional<List<Ref<IToken>>> components = token.Tokens(); components && !components->empty()) {
        IToken& first = *components->front();
        if (first.Option() == user)
            first.SetOption(nullptr);
    }
}

void roundRecord(const Ref<UserParamTable>& params, Symbol key, int decimals)
{
    if (const Ref<List<double>> record = params->ValueOr(key))
        for (double& value : *record)
            value = RoundHalfEven(value, decimals);
}

} // namespace

/// Brings the part's records up to date for the station it is at. A use is booked once, for the user who holds the
/// product; a question asked again, or a product without such a user, only makes sure the records exist.
IToken& ConsumerModel::updatePartParams(IModel& model, Symbol, Symbol stationName, Ref<UserData> user, Symbol type,
                                        IToken& token)
{
    const auto holdsProduct = [&](UserRole role) { return user && user->Role() == role && user->IsUsing(); };

    if (endsWith(stationName, FIRST_USE_SUFFIX) || endsWith(stationName, SECOND_USE_SUFFIX)) {
        const bool first = endsWith(stationName, FIRST_USE_SUFFIX);
        if (!holdsProduct(first ? UserRole::First : UserRole::Second)) {
            SetCurrentPartParams(type, token);
        } else if (first) {
            Consumer consumer(user);
            updatePartParamsAfter1stUse(model, stationName, consumer, type, token);
            detachUser(token, user);
        } else {
            SecondConsumer consumer(user);
            updatePartParamsAfter2ndUse(model, stationName, consumer, type, token);
            detachUser(token, user);
        }
    } else if (endsWith(stationName, NEW_PART_SUFFIX)) {
        token.SetUserParams(CreateNewPartParams(type, model));
    } else if (endsWith(stationName, PRODUCTION_SUFFIX)) {
        UpdateModelParams(model, type, token);
    } else {
        SetCurrentPartParams(type, token);
    }
    DigitChange(token, 6);
    return token;
}

/// Ages the car and the battery by one use of the first user, books the user's payment and takes the user back home.
void ConsumerModel::updatePartParamsAfter1stUse(IModel& model, Symbol, Consumer& user, Symbol type, IToken& token)
{
    const double requiredSoh = CalcVisitorReqSoh(user, "SOH"_sym);
    ensureUserParams(token);
    if (type == S_DISTANCE) {
        carUpdateAfter1stUse(user, token);
    } else if (type == S_SOH) {
        batteryUpdateAfter1stUse(user, requiredSoh, token);
    } else {
        carUpdateAfter1stUse(user, token);
        batteryUpdateAfter1stUse(user, requiredSoh, token);
    }
    UpdatePayValue(model, user);
    token.SetOption(nullptr);
    token.SetWorktime(std::nullopt);
    user.Data()->SetUsing(false);
    Market().Consumers.Add(user.Data());
}

/// One year's mileage per use, whatever its length.
void ConsumerModel::carUpdateAfter1stUse(const Consumer& user, IToken& token)
{
    const double ageBefore = (*GetPartEvaluateValue(token, "DIST"_sym))[2];
    const Record car = GetPartEvaluateValue(token, "DIST"_sym);
    token.UserParams()->Set("DIST"_sym, car);
    List<double>& record = *car;
    record[0] = record[0] + user.AnnualMileage();
    record[2] = record[2] + user.UseDays();
    record[6] = SettingPriceCar(token);
    record[8] = user.RequireCarAge();
    record[9] = ageBefore;
}

void ConsumerModel::batteryUpdateAfter1stUse(const Consumer& user, double requiredSoh, IToken& token)
{
    const Record before = GetPartEvaluateValue(token, "SOH"_sym);
    const double sohBefore = (*before)[0];
    List<double>& record = *token.UserParams()->At("SOH"_sym);
    record[0] = CalculateSOH(user, record[1], (*before)[0]);
    record[1] = record[1] + user.UseDays();
    record[5] = SettingPriceLib(token);
    record[7] = requiredSoh;
    record[8] = sohBefore;
}

/// The health after the use, along the fade of the user's mileage; a new battery starts from 100.
double ConsumerModel::CalculateSOH(const Consumer& user, double ageBefore, double soh)
{
    const double mileage = user.AnnualMileage();
    const double ageAfter = ageBefore + user.UseDays();
    const double drop = ageBefore == 0 ? 100 - FadeCurves::MileageWeighted(mileage, ageAfter)
                                       : FadeCurves::MileageWeighted(mileage, ageBefore) -
                                             FadeCurves::MileageWeighted(mileage, ageAfter);
    return std::min(100.0, soh - drop);
}

/// Falls with the distance from new to 80,000 km and stays at the floor beyond.
double ConsumerModel::SettingPriceCar(IToken& token)
{
    const double distance = (*GetPartEvaluateValue(token, "DIST"_sym))[0];
    return std::max(PRICE_FLOOR_OF_CAR, carPriceAt(distance));
}

double ConsumerModel::SettingPriceLib(IToken& token)
{
    const double soh = (*GetPartEvaluateValue(token, "SOH"_sym))[0];
    return batteryPriceAt(soh);
}

void ConsumerModel::UpdatePayValue(IModel&, const Consumer& user)
{
    const double amount = user.AnnualMileage() * PAYMENT_PER_KM * (user.UseDays() / 365);
    _payUser1st.GetOrAdd(NumberText(user.Id())) += amount;
}

/// Ages a battery by its second use. Cars and other items are only paid for.
void ConsumerModel::updatePartParamsAfter2ndUse(IModel& model, Symbol, SecondConsumer& user, Symbol type, IToken& token)
{
    const double household = user.HouseholdNumberUse();
    const double period = user.UsablePeriod();
    const double houseUseSum = user.HouseUseSum();
    const double income = user.AnnualIncome();
    ensureUserParams(token);
    if (type == S_SOH) {
        const Record before = GetPartEvaluateValue(token, "SOH"_sym);
        List<double>& record = *token.UserParams()->At("SOH"_sym);
        record[0] = CalculateSOH2(user, period, (*before)[0]);
        record[1] = household;
        record[2] = period;
        record[3] = houseUseSum;
        record[4] = income;
    }
    UpdatePayValue2(model, user);
    token.SetOption(nullptr);
    token.SetWorktime(std::nullopt);
    user.Data()->SetUsing(false);
    Market().Consumers2.Add(user.Data());
}

/// The household's fresh-battery curve at the end of the use, less what the battery had lost before. A use of no
/// length changes nothing.
double ConsumerModel::CalculateSOH2(const SecondConsumer& user, double age, double soh)
{
    if (!(age > 0))
        return soh;
    return FadeCurves::Value(FadeCurves::ForHouseholdUse(user.HouseholdNumberUse()), age) - (100 - soh);
}

void ConsumerModel::UpdatePayValue2(IModel&, const SecondConsumer& user)
{
    const double amount = user.HouseUseSum() * PAYMENT_PER_HOUSE_USE_DAY * user.UsablePeriod();
    _payUser2nd.GetOrAdd(NumberText(user.Id())) += amount;
}

/// A factory-new battery or car. Anything else gets its records later, from its components.
Ref<UserParamTable> ConsumerModel::CreateNewPartParams(Symbol type, IModel& model)
{
    const auto params = MakeRef<UserParamTable>();
    if (type == S_SOH) {
        List<double> record(BATTERY_RECORD_SIZE, 0.0);
        record[0] = 100;
        record[5] = batteryPriceAt(100);
        params->Set("SOH"_sym, MakeRef<List<double>>(std::move(record)));
    } else if (type == S_DISTANCE) {
        List<double> record(CAR_RECORD_SIZE, 0.0);
        record[1] = 100;
        record[6] = carPriceAt(0);
        const double now = model.CurrentTime();
        for (const ModelList& row : Market().CarModelList)
            if (row.IsInProduction(now)) {
                record[11] = row.ModelName;
                record[12] = now;
            }
        params->Set("DIST"_sym, MakeRef<List<double>>(std::move(record)));
    }
    return params;
}

/// Stamps the model in production, and the first time it is stamped, the time of manufacture. A part without a
/// battery record has nothing to stamp.
void ConsumerModel::UpdateModelParams(IModel& model, Symbol type, IToken& token)
{
    SetCurrentPartParams(type, token);
    const StampedPart* stamped = nullptr;
    for (const StampedPart& part : STAMPED_PARTS)
        if (token.PartId() == part.partId)
            stamped = &part;
    if (!stamped)
        return;
    const Record battery = token.UserParams()->ValueOr("SOH"_sym);
    if (!battery)
        return;
    const double now = model.CurrentTime();
    for (const ModelList& row : Market().*(stamped->list)) {
        if (!row.IsInProduction(now))
            continue;
        (*battery)[stamped->index] = row.ModelName;
        if ((*battery)[MANUFACTURE_TIME] == 0)
            (*battery)[MANUFACTURE_TIME] = now;
    }
}

void ConsumerModel::SetCurrentPartParams(Symbol type, IToken& token)
{
    if (type == S_DISTANCE) {
        GetPartEvaluateValue(token, "DIST"_sym);
    } else if (type == S_SOH) {
        GetPartEvaluateValue(token, "SOH"_sym);
    } else {
        GetPartEvaluateValue(token, "DIST"_sym);
        GetPartEvaluateValue(token, "SOH"_sym);
    }
}

/// Rounds the records that the part's type names; a record the part does not carry is passed over.
void ConsumerModel::DigitChange(IToken& token, int decimals)
{
    const Symbol type = getPartStatusType(token.PartId());
    ensureUserParams(token);
    const Ref<UserParamTable> params = token.UserParams();
    if (type == S_DISTANCE) {
        roundRecord(params, "DIST"_sym, decimals);
    } else if (type == S_SOH) {
        roundRecord(params, "SOH"_sym, decimals);
    } else if (type == S_BOTH) {
        roundRecord(params, "DIST"_sym, decimals);
        roundRecord(params, "SOH"_sym, decimals);
    }
}

} // namespace quorvik::engine
