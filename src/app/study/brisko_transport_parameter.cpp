/*
 * Setters for a transport row that ignore zero and negative values, keeping the old value without
 * a notification; an accepted value is stored before its change is announced.
 */
#include "app/study/brisko_transport_parameter.h"

namespace quorvik::app {

void BriskoTransportParameter::SetLotSize(int value)
{
    if (value <= 0)
        return;
    _lotSize = value;
    NotifyPropertyChanged(QStringLiteral("LotSize"));
}

void BriskoTransportParameter::SetTransportTime(double value)
{
    // Written as a negated comparison so that NaN, which is not greater than 0, is turned away
    // too.
    if (!(value > 0))
        return;
    _transportTime = value;
    NotifyPropertyChanged(QStringLiteral("TransportTime"));
}

void BriskoTransportParameter::SetMemberNumber(int value)
{
    if (value <= 0)
        return;
    _memberNumber = value;
    NotifyPropertyChanged(QStringLiteral("MemberNumber"));
}

} // namespace quorvik::app
