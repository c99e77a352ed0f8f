#pragma once

#include "engine/elements/transport/devices/device.h"

namespace quorvik::engine {

struct RobotCommand;

/// A stationary device that swings between the fixed loading and unloading spots which its commands hold for it.
class Robot : public Device
{
public:
    Robot(Symbol id, Symbol name, Symbol outputId, double x, double y, Ptr<engine::AgentInfo> agentInfo,
          CpnModel& model);

protected:
    void parseCommand(WorkType type, Symbol preProcId, Symbol postProcId, int unitIndex,
                      const Commands& commands) override;

private:
    void setMoveOperation(const Ref<CpnLocation>& target, Symbol placeId, Ptr<const RobotCommand> timing);
};

} // namespace quorvik::engine
