#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/elements/records/tool_codes.h"

#include <string>

namespace quorvik::engine {

class Tooling;

/// One kind of tool: its stock, its life, and the tools taken from the stock so far, which it owns.
class ToolMaster
{
public:
    /// From the master data: `life` is in hours or uses, and 0 or less means unlimited. A `unit` of 1 counts uses and
    /// a `policy` of 1 prefers used tools.
    ToolMaster(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int quantity, double life, int unit,
               int policy);
    /// With the life already in seconds or uses.
    ToolMaster(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int quantity, double life, LifeUnit unit,
               UsePolicy policy, bool hasLife);
    ToolMaster(const ToolMaster&) = delete;
    ToolMaster& operator=(const ToolMaster&) = delete;

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }
    Symbol OutputId() const { return _outputId; }
    Symbol LayoutId() const { return _layoutId; }
    int UnusedToolingCount() const { return _quantity; }
    /// Seconds or uses; 1e308 without a limit.
    double Life() const { return _life; }
    bool HasLife() const { return _hasLife; }
    LifeUnit UnitOfLife() const { return _unitOfLife; }
    UsePolicy Policy() const { return _policy; }
    const List<Ref<Tooling>>& Members() const { return _members; }

    /// Takes a tool from the stock; empty when there is none left.
    Ptr<Tooling> CreateUnusedTooling(double time);
    void AddClonedTooling(Ref<Tooling> tooling);
    /// Throws for an unknown id.
    Ptr<Tooling> GetMember(Symbol toolId) const;
    /// False when tools wear by time and either none lasts `time` or fewer than `count` are in use.
    bool HasLongerLife(int count, double time) const;

    void SetLastStatusToMembers(double time);
    /// Appends the chart rows of the used tools, and leaves the members sorted by id.
    void AppendMemberStatusString(std::string& text);

    Ref<ToolMaster> Clone() const;

private:
    Symbol _id;
    Symbol _name;
    Symbol _outputId;
    Symbol _layoutId;
    int _quantity;
    double _life;
    bool _hasLife;
    LifeUnit _unitOfLife;
    UsePolicy _policy;
    List<Ref<Tooling>> _members;
};

} // namespace quorvik::engine
