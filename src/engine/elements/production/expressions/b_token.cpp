/*
 * Takes a dotted variable name apart and binds it to the model as a token that yields a number.
 * Station commands keep a pointer to the station and count its parts at each GetValue, so their
 * value follows the stock. AOG and AOR are read from the engineering BOM once, when the token is
 * built, and stay as they are. A clone therefore binds its variables again, by name, to the other
 * model.
 */
#include "engine/elements/production/expressions/b_token.h"

#include "base/text.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

// Matched against the upper-cased last segment; a word that is not listed leaves the command
// Unknown.
constexpr std::pair<std::string_view, VariableCommand> COMMANDS[] = {{"COUNT", VariableCommand::COUNT},
                                                                     {"INSTOCK", VariableCommand::INSTOCK},
                                                                     {"OUTSTOCK", VariableCommand::OUTSTOCK},
                                                                     {"APTP", VariableCommand::APTP},
                                                                     {"TNOP", VariableCommand::TNOP},
                                                                     {"AOP", VariableCommand::AOP},
                                                                     {"INPROGRESS", VariableCommand::INPROGRESS},
                                                                     {"AOG", VariableCommand::AOG},
                                                                     {"AOR", VariableCommand::AOR}};

} // namespace

VariableName::VariableName(std::string_view text)
{
    // "ST1.P1.count" gives Subject "ST1", Part "P1" and CommandText "COUNT"; WrittenCommand keeps
    // "count" for messages.
    const List<std::string> segments = Split(text, '.');
    if (segments.Count() != 2 && segments.Count() != 3)
        return;
    Subject = segments.front();
    if (segments.Count() == 3)
        Part = segments[1];
    WrittenCommand = segments.back();
    CommandText = ToUpper(WrittenCommand);
    for (const auto& [word, command] : COMMANDS) {
        if (word == CommandText)
            Command = command;
    }
}

bool VariableName::ReadsStation() const
{
    // Unknown is ruled out too, so a token with a misspelled command is never bound to a station.
    return Command != VariableCommand::Unknown && Command != VariableCommand::AOG && Command != VariableCommand::AOR;
}

Ptr<Station> VariableName::FindStation(CpnModel& model, Symbol layoutId) const
{
    // The id joins layout and name with a tab, so the same name in two layouts means two stations.
    return model.GetStation(Symbol(fmt::format("{}\t{}", layoutId, Subject)));
}

std::string VariableName::NormalizedText() const
{
    return Part.empty() ? fmt::format("{0}.{1}", Subject, CommandText)
                        : fmt::format("{0}.{1}.{2}", Subject, Part, CommandText);
}

BToken::BToken(CpnModel& model, Symbol layoutId, BTokenType type, std::string value)
    : Type(type), DefValue(std::move(value))
{
    if (Type == BTokenType::VAR)
        setVarTypeValues(model, layoutId);
}

Decimal BToken::GetValue() const
{
    // Station is set only for a station command whose station was found; all else falls back to
    // NumValue.
    return Station ? countParts() : NumValue;
}

BToken BToken::Clone(CpnModel& clonedModel, Symbol layoutId) const
{
    // A plain copy of a VAR token would go on reading the station of the old model.
    return Type == BTokenType::VAR ? BToken(clonedModel, layoutId, Type, DefValue) : *this;
}

void BToken::setVarTypeValues(CpnModel& model, Symbol layoutId)
{
    const VariableName name(DefValue);
    Command = name.Command;
    if (name.ReadsStation()) {
        // May be null for an unknown name, which GetValue then treats as a plain number.
        Station = name.FindStation(model, layoutId);
        PartId = Symbol(name.Part);
    } else if (Command == VariableCommand::AOG) {
        if (const auto product = model.EngineeringBom().GetProduct(Symbol(name.Subject)))
            NumValue = product->TargetProduction();
    } else if (Command == VariableCommand::AOR) {
        // FromDouble throws when the requirement is too large for a Decimal, and building the
        // token then fails.
        if (const auto requirement = model.EngineeringBom().GetProcessRequirement(Symbol(name.Subject)))
            NumValue = Decimal::FromDouble(requirement.value());
    }
}

int BToken::countParts() const
{
    // Needs a bound Station, which GetValue checks before it calls.
    switch (Command) {
    case VariableCommand::COUNT:
        return Station->CountParts(PartId);
    case VariableCommand::INSTOCK:
        return Station->CountInStockParts(PartId);
    case VariableCommand::OUTSTOCK:
        return Station->CountOutStockParts(PartId);
    case VariableCommand::APTP:
        return Station->CountAptpMyParts(PartId);
    case VariableCommand::TNOP:
        return Station->CountAllParts(PartId);
    case VariableCommand::AOP:
        return Station->History().GetOutputCount(PartId);
    case VariableCommand::INPROGRESS:
        return Station->CountInStockInProgressParts(PartId);
    default:
        return 0;
    }
}

} // namespace quorvik::engine
