#include "engine/elements/production/work_units/trouble_settings.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/records/trouble_generator.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

struct TroubleInfo
{
    DistributionType Type;
    std::array<double, 2> MeanAndVariation;
};

DistributionType createDistributionType(std::string_view key)
{
    if (key == "GAU")
        return DistributionType::Gaussian;
    if (key == "EXP")
        return DistributionType::Exponential;
    if (key == "WAL")
        return DistributionType::Wald;
    return DistributionType::Uniform; // "UNI", and any other key.
}

std::optional<TroubleInfo> parseTroubleInfo(std::string_view text)
{
    List<std::string> fields = Split(text, ':');
    if (fields.Count() == 1)
        fields.push_back("0");
    if (fields.Count() == 2)
        fields.InsertAt(0, "UNI");
    const std::optional<double> mean = TryParseDouble(fields[1]);
    const std::optional<double> variation = TryParseDouble(fields[2]);
    if (!mean || !variation)
        return std::nullopt;
    return TroubleInfo{createDistributionType(fields[0]), {mean.value(), variation.value()}};
}

/// The time between failures and the time to repair; empty texts for a name without them.
std::pair<std::string, std::string> parseTroubleInfoFromName(std::string_view name)
{
    const List<std::string> fields = Split(Split(name, '@').back(), ',');
    const std::string keyword = ToUpper(fields[0]);
    if (fields.Count() < 3 || (keyword != "TROUBLE" && keyword != "TRBL"))
        return {};
    return {fields[1], fields[2]};
}

} // namespace

std::optional<std::pair<std::string_view, std::string>>
FindUnreadTroubleSetting(std::string_view stationName, std::string_view mtbf, std::string_view mttr)
{
    const auto [failureText, repairText] = mtbf.empty() || mttr.empty()
                                               ? parseTroubleInfoFromName(stationName)
                                               : std::pair<std::string, std::string>(mtbf, mttr);
    // The name stands in for both settings when either is empty; where it holds none, what was given is unread.
    const bool fromName = mtbf.empty() || mttr.empty();
    if (fromName && failureText.empty() && repairText.empty()) {
        if (mtbf.empty() && mttr.empty())
            return std::nullopt;
        return std::pair{mtbf.empty() ? std::string_view("MTBF") : std::string_view("MTTR"), std::string()};
    }
    if (!parseTroubleInfo(failureText))
        return std::pair{std::string_view("MTBF"), failureText};
    if (!parseTroubleInfo(repairText))
        return std::pair{std::string_view("MTTR"), repairText};
    return std::nullopt;
}

Ref<TroubleGenerator> CreateTroubleGenerator(std::string_view stationName, std::string_view mtbf, std::string_view mttr)
{
    const auto [failureText, repairText] = mtbf.empty() || mttr.empty()
                                               ? parseTroubleInfoFromName(stationName)
                                               : std::pair<std::string, std::string>(mtbf, mttr);
    const std::optional<TroubleInfo> failure = parseTroubleInfo(failureText);
    const std::optional<TroubleInfo> repair = parseTroubleInfo(repairText);
    if (!failure || !repair)
        return nullptr;
    // A machine that fails again the moment it is mended never gets to work, and its run would not end; a repair
    // of negative length would turn the clock back.
    if (failure.value().MeanAndVariation[0] <= 0)
        throw ArgumentError(
            fmt::format("The mean time between failures of station {} must be greater than 0, not \"{}\".", stationName,
                        failureText));
    if (repair.value().MeanAndVariation[0] < 0)
        throw ArgumentError(fmt::format("The mean time to repair of station {} must not be negative, not \"{}\".",
                                        stationName, repairText));
    return MakeRef<TroubleGenerator>(std::array{failure.value().Type, repair.value().Type},
                                     failure.value().MeanAndVariation, repair.value().MeanAndVariation);
}

} // namespace quorvik::engine
