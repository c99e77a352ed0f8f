#pragma once

#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/consumer/model_list.h"
#include "engine/plugins/consumer/stakeholder.h"
#include "engine/support/randomizer.h"

namespace quorvik::engine {

/// The market that the consumer-model agents of one model share: the generator of every draw, the users who are at
/// home, the visit clocks, the kinds of the items and the product models. A copy of the model for a run starts with a
/// market of its own, which its agents set up again.
struct ConsumerMarket
{
    Ref<Randomizer> Random;
    /// The last visit of each visit group.
    SlotMap<Symbol, double> EventTimeTable;
    /// The first and the second users who hold no product, in slot order.
    SlotSet<Ref<UserData>> Consumers;
    SlotSet<Ref<UserData>> Consumers2;
    /// The part status type of a part id, from the item tables.
    SlotMap<Symbol, Symbol> PartStatusValues;
    List<ModelList> LibModelList;
    List<ModelList> ModModelList;
    List<ModelList> ModpartModelList;
    List<ModelList> CarModelList;
};

} // namespace quorvik::engine
