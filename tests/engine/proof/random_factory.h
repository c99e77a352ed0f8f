#pragma once

#include "support/factory_builder.h"

#include <cstdint>
#include <string>

namespace quorvik::engine::proof {

/// A small factory drawn from a seed: one or two products of one to three steps on a handful of stations, with some
/// buffers bounded, some steps done by an operator, some moves timed, made by a carrier, by an AGV on call or on a
/// timetable or on an accumulating belt, some products used by consumers between their first and last step, some
/// stations on a day shift and some that fail. The same seed always draws the same factory.
struct RandomFactory
{
    explicit RandomFactory(std::uint64_t seed);

    test::FactoryBuilder Factory;
    /// The products that the plan orders, over all products.
    int Ordered = 0;
    /// What was drawn, for the message of a failed check.
    std::string Description;
};

} // namespace quorvik::engine::proof
