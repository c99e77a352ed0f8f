#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "engine/plugins/contracts/i_token.h"

#include <optional>

namespace quorvik::engine {

/// Whether the token carries a part, whose user parameters, attachment and components may be asked for.
inline bool CarriesPart(const IToken& token)
{
    return token.History() != nullptr;
}

/// The uses of products by the consumers of a life-cycle design. The part that a use station makes of a product
/// carries on the product's consumer, and the product keeps it too; so once a use has ended, asking again about the
/// part must not find that consumer a second time, when it may be using another product already.
template <class Consumer>
class ProductUses
{
public:
    /// The part's own consumer or, unless its use has ended, that of its first component, which it then takes.
    Ref<Consumer> ConsumerOf(IToken& token) const
    {
        if (Ref<Consumer> own = token.Option().template As<Consumer>())
            return own;
        if (_ended.Contains(token.Id()))
            return nullptr;
        const std::optional<List<Ref<IToken>>> components = token.Tokens();
        if (!components || components->IsEmpty() || !components->front() || !CarriesPart(*components->front()))
            return nullptr;
        Ref<Consumer> inherited = components->front()->Option().template As<Consumer>();
        if (inherited)
            token.SetOption(inherited);
        return inherited;
    }

    /// Takes the consumer and its usage time off the part for good; the caller gives the consumer back to its team.
    void End(IToken& token)
    {
        token.SetOption(nullptr);
        token.SetWorktime(std::nullopt);
        _ended.Add(token.Id());
    }

private:
    /// The parts whose use has ended, by serial number.
    SlotSet<int> _ended;
};

} // namespace quorvik::engine
