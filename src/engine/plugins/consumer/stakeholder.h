#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "engine/plugins/contracts/i_token.h"

#include <string_view>

namespace quorvik::engine {

class IAgent;
class Randomizer;

/// Whether a user buys new cars and batteries or takes used batteries home.
enum class UserRole
{
    First,
    Second,
};

/// One user's six figures. The same object stands in the user pool, in the option of the product the user holds and
/// in the tokens made from that product, so the pool and the products always agree on who is where.
class UserData : public IPartOption
{
public:
    static constexpr int SIZE = 6;

    UserData(UserRole role, List<double> values);

    UserRole Role() const { return _role; }
    List<double>& Values() { return _values; }
    const List<double>& Values() const { return _values; }

    /// Sold and not yet back from its use. A use is booked only while this holds, so that a question asked again about
    /// the same product, or about another made from it, does not book it twice.
    bool IsUsing() const { return _isUsing; }
    void SetUsing(bool isUsing) { _isUsing = isUsing; }

private:
    UserRole _role;
    List<double> _values;
    bool _isUsing = false;
};

/// A user of the market, seen through its figures: the number in the pool and the annual income.
class Stakeholder
{
public:
    static constexpr std::string_view COUNTRY = "USER_COUNTRY";
    static constexpr std::string_view C_NORWAY = "NORWAY";
    static constexpr std::string_view C_JAPAN = "JAPAN";

    explicit Stakeholder(Ref<UserData> data) : _data(std::move(data)) {}

    const Ref<UserData>& Data() const { return _data; }
    double Id() const { return at(0); }
    double AnnualIncome() const { return at(5); }

    /// Annual income in thousands, drawn from the income bands.
    static double annualIncome(Randomizer& generator);

protected:
    double at(int index) const { return _data->Values()[index]; }
    void set(int index, double value) { _data->Values()[index] = value; }

private:
    Ref<UserData> _data;
};

/// A first user: drives a car with its battery for some years and brings both back.
class Consumer : public Stakeholder
{
public:
    /// Draws a new user of the agent's country.
    Consumer(double id, Randomizer& generator, const IAgent& agent);
    explicit Consumer(Ref<UserData> data) : Stakeholder(std::move(data)) {}

    double AnnualMileage() const { return at(1); }
    double UseDays() const { return at(2); }
    void SetUseDays(double days) { set(2, days); }
    double MaximumMileage() const { return at(3); }
    double RequireCarAge() const { return at(4); }

    /// Draws the length of the next use into the user's figures.
    void UpdateConsumerUseTime(std::string_view country, Randomizer& generator);
    /// The same draw, without keeping it.
    static double useDays(std::string_view country, Randomizer& generator);
    /// An acceptable car age in days: whole years below 16 and a fraction of one.
    static double deCarAge(Randomizer& generator);

    static List<double> getInitialParamegers(double id, Randomizer& generator, const IAgent& agent);
};

/// A second user: a household that runs a used battery until its health falls below what it accepts.
class SecondConsumer : public Stakeholder
{
public:
    SecondConsumer(double id, Randomizer& generator, const IAgent& agent);
    explicit SecondConsumer(Ref<UserData> data) : Stakeholder(std::move(data)) {}

    double HouseholdNumberUse() const { return at(1); }
    double UsablePeriod() const { return at(2); }
    void SetUsablePeriod(double days) { set(2, days); }
    double HouseUseSum() const { return at(3); }
    double SecondUseDays() const { return at(4); }

    /// Days of second use: 10 to 14 whole years and a fraction of one.
    static double secondUseDays(Randomizer& generator);

    static List<double> getInitialParamegers(double id, Randomizer& generator, const IAgent& agent);

    // The house-use sum that goes with a household value: that of its band, and 0 for a value of no band.
    static double houseUseSumDefault(double household);
    static double houseUseSumNorway(double household);
};

/// A real draw that a logarithm can take: a draw of exactly 0 is made again.
double DrawForLogarithm(Randomizer& generator);

/// The agent's "USER_COUNTRY": empty when it has none; a parameter that is no text is an error.
std::string UserCountry(const IAgent& agent);

} // namespace quorvik::engine
