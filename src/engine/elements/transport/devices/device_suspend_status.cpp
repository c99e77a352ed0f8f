/*
 * Copies how far a device has come with its job, and only then initialises the device for a fresh
 * start.
 */
#include "engine/elements/transport/devices/device_suspend_status.h"

#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity.h"

namespace quorvik::engine {

void DeviceSuspendStatus::SaveCurrentStatus(Device& device)
{
    JobId = device.JobId();
    JobIterator = device.JobIterator();
    ExecCount = device.ExecCount();
    CmndIterator = device.CmndIterator();
    // The device needs a selected command with an activity here; other work leaves the targets as
    // they were.
    if (device.SelectedCommandInfo()->DevActivity()->IsTransportWork())
        LoadTargets = device.LoadTargets();
    device.InitializeParam();
}

void DeviceSuspendStatus::InitializeParam()
{
    *this = {};
}

} // namespace quorvik::engine
