#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/elements/production/expressions/decimal.h"
#include "engine/elements/production/expressions/expression_node.h"

#include <string>
#include <string_view>

namespace quorvik::engine {

class CpnModel;
class Station;

enum class BTokenType
{
    END = 0, ///< The end of the text.
    LPR = 1,
    RPR = 2,
    ADD = 3,
    SUB = 4,
    MUL = 5,
    DIV = 6,
    SUR = 7, ///< The remainder.
    EQU = 8,
    UNE = 9,
    LTH = 10,
    GTH = 11,
    LTE = 12,
    GTE = 13,
    CON = 14, ///< And.
    DIS = 15, ///< Or.
    NUM = 16,
    CHR = 17,
    VAR = 18,
    ERR = 19,
};

/// What a variable reads: the last of its segments.
enum class VariableCommand
{
    Unknown,
    COUNT,      ///< The parts in a station.
    INSTOCK,    ///< Those before or in work.
    OUTSTOCK,   ///< Those waiting to leave.
    APTP,       ///< INSTOCK and the parts on their way there.
    TNOP,       ///< COUNT and the parts on their way there.
    AOP,        ///< The parts that the station has put out.
    INPROGRESS, ///< The parts in work.
    AOG,        ///< A product's goal.
    AOR,        ///< A process's requirement.
};

/// A variable taken apart: "ST1.P1.COUNT", or "ST1.COUNT" for all parts.
struct VariableName
{
    /// Any other number of segments gives empty fields.
    explicit VariableName(std::string_view text);

    std::string Subject; ///< A station, a product or a process.
    std::string Part;
    std::string WrittenCommand;
    std::string CommandText; ///< In upper case.
    VariableCommand Command = VariableCommand::Unknown;

    bool ReadsStation() const;
    /// The station of that layout that Subject names, if any.
    Ptr<Station> FindStation(CpnModel& model, Symbol layoutId) const;
    std::string NormalizedText() const;
};

/// A token of a condition or a need count.
struct BToken
{
    explicit BToken(BTokenType type = BTokenType::END) : Type(type) {}
    explicit BToken(Decimal number) : Type(BTokenType::NUM), NumValue(number) {}
    /// A VAR token is bound to the model; any other only keeps the text.
    BToken(CpnModel& model, Symbol layoutId, BTokenType type, std::string value);

    BTokenType Type;
    std::string DefValue; ///< VAR: the normalized text. ERR: the offending character.
    Decimal NumValue;     ///< NUM: the number. AOG and AOR: the value when the text was read.
    Ptr<engine::Station> Station;
    Symbol PartId;
    VariableCommand Command = VariableCommand::Unknown;

    bool IsArithmetic() const { return Type >= BTokenType::ADD && Type <= BTokenType::SUR; }
    bool IsComparison() const { return Type >= BTokenType::EQU && Type <= BTokenType::GTE; }

    /// 0 for anything but a number and a variable that could be bound.
    Decimal GetValue() const;
    BToken Clone(CpnModel& clonedModel, Symbol layoutId) const;

private:
    void setVarTypeValues(CpnModel& model, Symbol layoutId);
    int countParts() const;
};

using ParseTree = ExpressionNode<BToken>;

} // namespace quorvik::engine
