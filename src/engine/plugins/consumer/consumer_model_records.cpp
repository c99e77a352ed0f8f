#include "base/text.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/consumer/fade_curves.h"

#include <cmath>
#include <numbers>

namespace quorvik::engine {
namespace {

constexpr double BATTERY_PRICE_BASE = 3192;
constexpr double CAR_PRICE_SPAN = 20309.518356164383;
constexpr double CAR_PRICE_BASE = 4421;
constexpr double CAR_PRICE_DISTANCE = 80000;
constexpr double DRAWN_CAR_MODEL = 281;
constexpr int BATTERY_AGE_DRAW_END = 3650;

bool isEvaluationKey(Symbol key)
{
    return key == ConsumerModel::S_SOH || key == ConsumerModel::S_DISTANCE || key == ConsumerModel::S_BOTH;
}

} // namespace

Symbol ConsumerModel::recordKeyOf(Symbol key)
{
    return key == S_BOTH ? "SOH"_sym : key;
}

void ConsumerModel::ensureUserParams(IToken& token)
{
    if (!token.UserParams())
        token.SetUserParams(MakeRef<UserParamTable>());
}

bool ConsumerModel::HasPartTagUserParams(const IToken& token, Symbol key) const
{
    const Ref<UserParamTable> params = token.UserParams();
    if (!params)
        return false;
    if (key == S_BOTH)
        return params->Contains("DIST"_sym) && params->Contains("SOH"_sym);
    return params->Contains(key);
}

ConsumerModel::Record ConsumerModel::storedRecord(IToken& token, Symbol key) const
{
    const Ref<UserParamTable> params = token.UserParams();
    if (!params)
        return nullptr;
    return params->ValueOr(recordKeyOf(key));
}

/// A token's own record comes back as a copy; one taken over from the best of its components, or drawn, is stored in
/// the token and comes back as the stored array. The components are judged first, each with its own past, so a part
/// made of parts that were never judged gives each of them a record on the way. The walk keeps its own stack, as a
/// part's past grows with the run.
ConsumerModel::Record ConsumerModel::GetPartEvaluateValue(IToken& root, Symbol key)
{
    if (!isEvaluationKey(key))
        return nullptr;

    struct Frame
    {
        IToken* token;
        List<Ref<IToken>> components;
        int next = 0;
        Record best;
        bool awaitsComponent = false;
    };
    List<Frame> stack;
    Record result;

    // Answers at once from the token's own record, or leaves a frame that judges its components.
    const auto open = [&](IToken& token) {
        if (HasPartTagUserParams(token, key)) {
            result = MakeRef<List<double>>(*storedRecord(token, key));
            return;
        }
        Frame frame{&token, {}};
        if (std::optional<List<Ref<IToken>>> components = token.Tokens())
            frame.components = std::move(*components);
        stack.push_back(std::move(frame));
    };

    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.awaitsComponent) {
            frame.awaitsComponent = false;
            if (!frame.best || IsBetterValues(key, *frame.best, *result))
                frame.best = result;
        }

        bool descended = false;
        while (frame.next < static_cast<int>(frame.components.size())) {
            IToken& component = *frame.components[frame.next++];
            const Symbol type = getPartStatusType(component.PartId());
            if (type != key && type != S_BOTH)
                continue;
            frame.awaitsComponent = true;
            descended = true;
            open(component); // May move the stack: `frame` is not touched again.
            break;
        }
        if (descended)
            continue;

        IToken& token = *frame.token;
        const Record best = frame.best;
        stack.pop_back();
        ensureUserParams(token);
        if (!best) {
            result = CreateTokenUserParams(token, key);
            continue;
        }
        result = MakeRef<List<double>>(*best);
        token.UserParams()->Set(recordKeyOf(key), result);
    }
    return result;
}

ConsumerModel::Record ConsumerModel::CreateTokenUserParams(IToken& token, Symbol key)
{
    UserParamTable& params = *token.UserParams();
    if (key == S_SOH)
        return params.Set("SOH"_sym, MakeRef<List<double>>(CreateInitialSoh()));
    if (key == S_DISTANCE)
        return params.Set("DIST"_sym, MakeRef<List<double>>(CreateCar()));
    if (key == S_BOTH) {
        params.Set("DIST"_sym, MakeRef<List<double>>(CreateCar()));
        return params.Set("SOH"_sym, MakeRef<List<double>>(CreateInitialSoh()));
    }
    return nullptr;
}

/// The best record among the components that carry the key; the earlier one wins a tie.
ConsumerModel::Record ConsumerModel::GetHistoryBackTokenUsageQuantity(Symbol key, const List<Ref<IToken>>& tokens)
{
    Record best;
    for (const Ref<IToken>& component : tokens) {
        const Symbol type = getPartStatusType(component->PartId());
        if (type != key && type != S_BOTH)
            continue;
        const Record value = GetPartEvaluateValue(*component, key);
        if (!best || IsBetterValues(key, *best, *value))
            best = value;
    }
    return best;
}

/// A car is better when it has run less and is younger; a battery when it is healthier.
bool ConsumerModel::IsBetterValues(Symbol key, const List<double>& current, const List<double>& candidate)
{
    if (key == S_DISTANCE)
        return candidate[0] < current[0] && candidate[2] < current[2];
    return candidate[0] > current[0];
}

/// The item table's type, else the last piece of the part id after "_", in capitals.
Symbol ConsumerModel::getPartStatusType(Symbol partId) const
{
    if (const Ptr<const Symbol> listed = Market().PartStatusValues.Find(partId))
        return *listed;
    if (const Ptr<const Symbol> known = _statusTypesFromIds.Find(partId))
        return *known;
    const std::string& id = partId.Text();
    const std::size_t separator = id.rfind('_');
    const std::string_view last =
        separator == std::string::npos ? std::string_view(id) : std::string_view(id).substr(separator + 1);
    return _statusTypesFromIds.Set(partId, Symbol(ToUpper(last)));
}

/// A battery of some age up to ten years, on the light or the middle fade curve.
List<double> ConsumerModel::CreateInitialSoh()
{
    Randomizer& generator = *Market().Random;
    const int days = generator.Next(0, BATTERY_AGE_DRAW_END);
    const int kind = generator.Next(0, 2);
    const double age = days == 0 ? 0.01 : days;
    const double soh =
        kind == 0 ? FadeCurves::Value(FadeCurves::A, age) : std::min(100.0, FadeCurves::Value(FadeCurves::B, age));
    List<double> record(BATTERY_RECORD_SIZE, 0.0);
    record[0] = soh;
    record[1] = age;
    record[5] = batteryPriceAt(soh);
    return record;
}

/// A car on the road: its distance, the health of its battery and an age of its own.
List<double> ConsumerModel::CreateCar()
{
    const double distance = distCulculate();
    const double soh = CreateInitialSoh()[0];
    const double age = CreateInitialCarAge();
    List<double> record(CAR_RECORD_SIZE, 0.0);
    record[0] = distance;
    record[1] = soh;
    record[2] = age;
    record[6] = carPriceAt(distance);
    record[11] = DRAWN_CAR_MODEL;
    return record;
}

/// The age of a car still on the road, from the survival of cars: new for about one in forty, otherwise at least
/// about four years.
double ConsumerModel::CreateInitialCarAge()
{
    const double survival = DrawForLogarithm(*Market().Random);
    if (survival > 0.9742)
        return 0;
    const double years = std::pow(-1367.787 * std::log(survival), 1 / 2.666009);
    return years * 365;
}

/// A car's distance: its age times a log-normal annual mileage.
double ConsumerModel::distCulculate()
{
    const double age = CreateInitialCarAge();
    Randomizer& generator = *Market().Random;
    const double radial = DrawForLogarithm(generator);
    const double angular = generator.NextDouble();
    const double z = std::sqrt(-2 * std::log(radial)) * std::sin(2 * std::numbers::pi * angular);
    const double annualMileage = std::exp(8.6949 + 0.8698 * z);
    return annualMileage * age / 365;
}

/// The value of the energy that a new battery gives a car driven 12,000 km a year until it is down to 85 percent.
double ConsumerModel::CalculatePrice100()
{
    static const double price = [] {
        constexpr double STEP = 0.1;
        double age = 0.1;
        double area = 0;
        double soh = 0;
        do {
            soh = std::min(100.0, FadeCurves::MileageWeighted(12000, age));
            area = area + soh * STEP;
            age = age + STEP;
        } while (soh > 85);
        return 1025259 / area * 100 * 31;
    }();
    return price;
}

double ConsumerModel::CalculatePriceCar()
{
    return CAR_PRICE_SPAN;
}

double ConsumerModel::batteryPriceAt(double soh)
{
    return CalculatePrice100() * soh / 100 + BATTERY_PRICE_BASE;
}

double ConsumerModel::carPriceAt(double distance)
{
    return (CAR_PRICE_DISTANCE - distance) * CAR_PRICE_SPAN / CAR_PRICE_DISTANCE + CAR_PRICE_BASE;
}

} // namespace quorvik::engine
