#pragma once

#include "base/list.h"
#include "base/symbol.h"

#include <cstddef>
#include <optional>
#include <span>

namespace quorvik::engine {

/// Which users a preference is worked out for: those buying a new product, or those buying a used one.
enum class FuzzyUsers
{
    First,
    Second,
};

/// How much a user likes a product, from the user's requirement, the user's annual income and the product's price:
/// twenty-seven rules over three sets of each input, combined by the centre of gravity of the cut output sets. The
/// result runs from about -2 (least liked) to +2 (most liked) while every degree lies in [0, 1]. Nothing here keeps
/// state.
namespace fuzzy {

/// The requirement is a state of health under this method and a number of days under any other.
inline constexpr const char* HEALTH_METHOD = "SOH";
/// A first user takes nothing liked this little or less.
inline constexpr double FIRST_USERS_THRESHOLD = -0.7;

// Degrees of an input in set 0 (low), 1 (middle) or 2 (high; any other index too).
double CalculateMemberA(double requirement, int set);       ///< First users, health requirement.
double CalculateMemberAsecond(double requirement, int set); ///< Second users, health requirement.
double CalculateMemberA2(double requirement, int set);      ///< Both, a requirement in days; not clamped.
double CalculateMemberB(double income, int set);
double CalculateMemberC(double price, int set);

/// The output class of the rule over requirement set i, income set j and price set k.
int WhichMembershipFunction(int i, int j, int k);

// Area and moment of an output class cut at a rule's strength. A class other than 0 to 3 counts as 4.
double CalculateAreaofMembershipD(int outputClass, double strength);
double CalculateAreaofMembershipDconsideringPosition(int outputClass, double strength);

// The same for each class: its triangle centred at -2, -1, 0, 1 and, for any other class, 2.
double selectFunction0_MembershipD(double strength);
double selectFunction1_MembershipD(double strength);
double selectFunction2_MembershipD(double strength);
double selectFunction3_MembershipD(double strength);
double selectFunctionDefault_MembershipD(double strength);
double selectFunction0(double strength);
double selectFunction1(double strength);
double selectFunction2(double strength);
double selectFunction3(double strength);
double selectFunctionDefault(double strength);

/// The moment sum over the area sum of the rules, both summed in rule order; NaN when the areas sum to 0.
double CalculateCenterofGravity(std::span<const int> classes, std::span<const double> strengths);

double CalculatePreferencebyFuzzy(Symbol method, double requirement, double income, double price);
double CalculatePreferencebyFuzzy2nd(Symbol method, double requirement, double income, double price);
double CalculatePreference(FuzzyUsers users, Symbol method, double requirement, double income, double price);

/// The outcome of one visitor's choice among the products still on offer.
struct PreferenceChoice
{
    /// Position among the offered products; none when the visitor takes nothing.
    std::optional<std::size_t> chosen;
    /// First users: the positions that became the choice on the way, in order, whose preference goes into their
    /// battery record (where one exists).
    List<std::size_t> recorded;
};

/// Walks the preferences of the products on offer (those neither missing nor already selected, in candidate order):
/// a product becomes the choice when it is liked at least as much as the one before it and, for first users, more
/// than the threshold. A first user whose choice stays on the first product and who likes it no more than the
/// threshold takes nothing. Nothing on offer gives no choice. A NaN preference wins no comparison.
PreferenceChoice ChooseByPreference(FuzzyUsers users, std::span<const double> preferences);

} // namespace fuzzy

} // namespace quorvik::engine
