#pragma once

#include "app/controls/notify_base.h"

#include <QString>

#include <vector>

namespace quorvik::app {

/// One static transport of the studied line, from its loading stop to its unloading stop, as the user edits it.
class BriskoTransportParameter : public NotifyPropertyBase
{
public:
    /// The transport's index in the first layout's list of static transports.
    std::vector<int> TransActivityIndexs;
    int LoadTwIndex = 0;
    /// The index of the unloading stop; the name keeps its established spelling.
    int UnoadTwIndex = 0;
    QString LoadStation;
    QString LoadLocation;
    QString LoadLocName;
    QString UnloadStation;
    QString UnloadLocation;
    QString UnloadLocName;
    /// The travel distance in metres.
    double Distance = 0;

    int LotSize() const { return _lotSize; }
    void SetLotSize(int value);
    double TransportTime() const { return _transportTime; }
    void SetTransportTime(double value);
    int MemberNumber() const { return _memberNumber; }
    void SetMemberNumber(int value);

private:
    int _lotSize = 0;
    double _transportTime = 0;
    int _memberNumber = 0;
};

} // namespace quorvik::app
