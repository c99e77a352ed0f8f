#pragma once

#include "base/symbol.h"
#include "models/results/id_text.h"

namespace quorvik::models {

/// Where and when the making of one finished product began and ended.
struct LeadTimeInfo
{
    IdText InstanceId;
    Symbol ProductName;
    Symbol StartProcessId;
    Symbol StartProcessName;
    Symbol StartLayoutId;
    Symbol StartStationId;
    Symbol StartStationName;
    Symbol EndProcessId;
    Symbol EndProcessName;
    Symbol EndLayoutId;
    Symbol EndStationId;
    Symbol EndStationName;
    double Starttime = 0;
    double Endtime = 0;
};

} // namespace quorvik::models
