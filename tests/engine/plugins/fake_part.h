#pragma once

#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_token.h"

#include <optional>
#include <utility>

namespace quorvik::engine::plugin_test {

/// What a fake part keeps for the plug-ins to set and read again: its work time, its attachment and its user
/// parameters. It belongs to no process and no order; its identity and history are each fake's own.
class FakePartBase : public IToken, public IHistory
{
public:
    Symbol ProcessId() const override { return {}; }
    int OrderIndex() const override { return 0; }

    std::optional<double> Worktime() const override { return _worktime; }
    void SetWorktime(std::optional<double> worktime) override { _worktime = worktime; }
    Ref<IPartOption> Option() const override { return _option; }
    void SetOption(Ref<IPartOption> option) override { _option = std::move(option); }
    Ref<UserParamTable> UserParams() const override { return _params; }
    void SetUserParams(Ref<UserParamTable> params) override { _params = std::move(params); }

protected:
    /// The user parameters, made when the first is set.
    UserParamTable& params()
    {
        if (!_params)
            _params = MakeRef<UserParamTable>();
        return *_params;
    }

    std::optional<double> _worktime;
    Ref<IPartOption> _option;
    Ref<UserParamTable> _params;
};

} // namespace quorvik::engine::plugin_test
