#pragma once

namespace quorvik::engine {

/// A rule by which a free work unit or device ranks what it could do next.
enum class SelectType
{
    ANY = 0,  ///< No rule.
    FI = 1,   ///< The part that came in first.
    LS = 2,   ///< Larger stock first.
    LC = 3,   ///< Longer cycle time first.
    LW = 4,   ///< Larger amount of work first.
    SW = 5,   ///< Smaller amount of work first.
    SC = 6,   ///< Shorter cycle time first.
    ND = 7,   ///< Nearer workers first.
    PR = 8,   ///< By priority, with precedence and continuous runs.
    SQ = 9,   ///< In a fixed sequence.
    SP1 = 10, ///< The same process as before, taking the order's target stations along.
    SP2 = 11, ///< The same process as before.
    PO = 12,  ///< Following the production orders.
};

/// What starts an activity.
enum class CauseType
{
    ANY = 0,
    ST = 1, ///< Listed start times.
    FT = 2, ///< Start times at a fixed interval.
    PULL = 3,
    PUSH = 4,
    INV = 5,  ///< An inventory expression.
    OBOP = 6, ///< One-by-one production.
};

/// The answer of one stage of a work unit's choice.
enum class SetProcessStatus
{
    NA = 0,
    UNSELECTED = 1, ///< Nothing chosen; the next stage may try.
    SELECTED = 2,
    WAIT_RESUME = 3, ///< Nothing may be chosen now; the unit waits.
};

/// What a device does when the next step of its job cannot start.
enum class JobType
{
    Wait = 0,
    Next = 1,
    Abort = 2,
};

} // namespace quorvik::engine
