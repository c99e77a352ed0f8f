#pragma once

#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_token.h"

#include <initializer_list>
#include <utility>

namespace quorvik::engine::lcs_test {

/// A part as the life-cycle rules see it: its history, components, attachment and user parameters.
class FakePart final : public IToken, public IHistory
{
public:
    explicit FakePart(Symbol partId = "P"_sym, Symbol partName = {}) : _partId(partId), _partName(partName) {}

    int Id() const override { return 1; }
    Symbol PartId() const override { return _partId; }
    Symbol PartName() const override { return _partName.IsAbsent() ? _partId : _partName; }
    Symbol ProcessId() const override { return {}; }
    int OrderIndex() const override { return 0; }
    Ptr<IHistory> History() const override { return const_cast<FakePart*>(this); }
    std::optional<List<Ref<IToken>>> Tokens() const override { return Components; }

    std::optional<double> Worktime() const override { return _worktime; }
    void SetWorktime(std::optional<double> worktime) override { _worktime = worktime; }
    Ref<IPartOption> Option() const override { return _option; }
    void SetOption(Ref<IPartOption> option) override { _option = std::move(option); }
    Ref<UserParamTable> UserParams() const override { return _params; }
    void SetUserParams(Ref<UserParamTable> params) override { _params = std::move(params); }

    const List<double>& StartWorkTimes() const override { return Starts; }
    const List<double>& EndWorkTimes() const override { return Ends; }
    const List<Symbol>& ProcessIds() const override { return Processes; }

    /// Sets one status value, making the table when there is none.
    FakePart& With(Symbol name, std::initializer_list<double> values)
    {
        if (!_params)
            _params = MakeRef<UserParamTable>();
        _params->Set(name, MakeRef<List<double>>(values));
        return *this;
    }
    /// The first value under the name; NaN when there is none.
    double Value(Symbol name) const
    {
        if (!_params)
            return std::numeric_limits<double>::quiet_NaN();
        const auto found = std::as_const(*_params).Find(name);
        return found && *found && !(*found)->IsEmpty() ? (*found)->front() : std::numeric_limits<double>::quiet_NaN();
    }

    List<Ref<IToken>> Components;
    List<double> Starts;
    List<double> Ends;
    List<Symbol> Processes;

private:
    Symbol _partId;
    Symbol _partName;
    std::optional<double> _worktime;
    Ref<IPartOption> _option;
    Ref<UserParamTable> _params;
};

} // namespace quorvik::engine::lcs_test
