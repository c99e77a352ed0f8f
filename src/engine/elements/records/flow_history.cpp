#include "engine/elements/records/flow_history.h"

#include <utility>

namespace quorvik::engine {

namespace {

constexpr double NEVER = -1;

/// Fills a list up to `count` entries.
template <typename T>
void addRange(T value, std::size_t count, List<T>& list)
{
    if (list.size() < count)
        list.resize(count, value);
}

} // namespace

FlowHistory::~FlowHistory()
{
    // Each component owns a history in turn, and releasing a long chain link by link would overflow the stack. So the
    // outermost destructor releases them all in a loop, and those that it sets off only hand it their components.
    static thread_local List<Ref<CpnToken>>* pending = nullptr;
    if (pending) {
        for (Ref<CpnToken>& token : _tokens)
            pending->push_back(std::move(token));
        return;
    }

    pending = &_tokens;
    while (!_tokens.empty()) {
        const Ref<CpnToken> released = std::move(_tokens.back());
        _tokens.pop_back();
    }
    pending = nullptr;
}

double FlowHistory::GetStartWorkTime(Symbol& processId) const
{
    if (_processes.empty() || _startWorkTimes.empty())
        return NEVER;
    processId = _processes.front();
    return _startWorkTimes.front();
}

double FlowHistory::GetEndWorkTime(Symbol& processId) const
{
    if (_processes.empty() || _endWorkTimes.empty())
        return NEVER;
    processId = _processes.back();
    return _endWorkTimes.back();
}

void FlowHistory::AddOutputTime(double time)
{
    if (_places.empty())
        _firstTime = time;
    else
        _outputTimes.push_back(time);
}

FlowHistory FlowHistory::Clone() const
{
    FlowHistory clone;
    clone._firstTime = _firstTime;
    clone._processes = _processes;
    clone._inputTimes = _inputTimes;
    clone._startWorkTimes = _startWorkTimes;
    clone._endWorkTimes = _endWorkTimes;
    clone._outputTimes = _outputTimes;
    return clone;
}

void FlowHistory::correctTimeList()
{
    const std::size_t visitCount = _inputTimes.size();
    addRange(NEVER, visitCount, _startWorkTimes);
    addRange(NEVER, visitCount, _endWorkTimes);
    addRange(NEVER, visitCount, _outputTimes);
    addRange(""_sym, visitCount, _processes);
}

} // namespace quorvik::engine
