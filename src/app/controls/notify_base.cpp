#include "app/controls/notify_base.h"

namespace quorvik::app {

void NotifyBase::SetError(const QString& propertyName, const QString& message)
{
    const auto found = _errors.find(propertyName);
    if (found != _errors.end() && found->second == message)
        return;
    _errors[propertyName] = message;
    RaiseErrorsChanged(propertyName);
}

void NotifyBase::ResetError(const QString& propertyName, const std::optional<QString>& message)
{
    const auto found = _errors.find(propertyName);
    if (found == _errors.end())
        return;
    if (message && found->second != *message)
        return;
    _errors.erase(found);
    RaiseErrorsChanged(propertyName);
}

std::optional<QStringList> NotifyBase::GetErrors(const QString& propertyName) const
{
    if (propertyName.isEmpty())
        return std::nullopt;
    const auto found = _errors.find(propertyName);
    if (found == _errors.end())
        return std::nullopt;
    return QStringList{found->second};
}

} // namespace quorvik::app
