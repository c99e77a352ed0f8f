#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <optional>
#include <string>

namespace quorvik::engine {

class IHistory;

/// What a plug-in attaches to a part, such as the consumer who uses it. Copies of the part share it.
class IPartOption
{
public:
    virtual ~IPartOption() = default;

    /// What the flow log says of it.
    virtual std::string ToString() const { return {}; }
};

/// A part's named lists of numbers. A plug-in may keep a list and change it in place.
using UserParamTable = SlotMap<Symbol, Ref<List<double>>>;
/// A part's named sets of whole numbers, by which agents recognise it.
using AgentParamTable = SlotMap<Symbol, SlotSet<int>>;

/// What a decision plug-in sees of a token.
class IToken
{
public:
    virtual ~IToken() = default;

    /// The serial number.
    virtual int Id() const = 0;
    virtual Symbol PartId() const = 0;
    virtual Symbol PartName() const = 0;
    /// The process that the part goes to next.
    virtual Symbol ProcessId() const = 0;
    virtual int OrderIndex() const = 0;
    virtual Ptr<IHistory> History() const = 0;
    /// The components that went into the part; none for a token that is no part.
    virtual std::optional<List<Ref<IToken>>> Tokens() const = 0;

    virtual std::optional<double> Worktime() const = 0;
    virtual void SetWorktime(std::optional<double> worktime) = 0;
    virtual Ref<IPartOption> Option() const = 0;
    virtual void SetOption(Ref<IPartOption> option) = 0;
    virtual Ref<UserParamTable> UserParams() const = 0;
    virtual void SetUserParams(Ref<UserParamTable> params) = 0;
};

} // namespace quorvik::engine
