#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnToken;
class Device;

/// How far a device had come with a job when it had to leave it, kept for whoever takes the job over.
struct DeviceSuspendStatus
{
    /// Notes the device's position and has it start afresh.
    void SaveCurrentStatus(Device& device);
    void InitializeParam();

    Symbol JobId;
    int JobIterator = 0;
    int ExecCount = 0;
    int CmndIterator = 0;
    List<Ref<CpnToken>> LoadTargets;
};

} // namespace quorvik::engine
