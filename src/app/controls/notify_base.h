#pragma once

#include "base/signal.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace quorvik::app {

/// Tells views that a property of a row or view model changed, by the property's name.
class NotifyPropertyBase
{
public:
    Signal<const QString&> PropertyChanged;

    void NotifyPropertyChanged(const QString& propertyName) const { PropertyChanged.Emit(propertyName); }

protected:
    ~NotifyPropertyBase() = default;
};

/// A model that also marks properties holding an invalid entry, one error text per property.
class NotifyBase : public NotifyPropertyBase
{
public:
    Signal<const QString&> ErrorsChanged;

    /// Stores the text and announces it, unless the property already holds this very text.
    void SetError(const QString& propertyName, const QString& message);
    /// Clears the property's error; with a message, only when it is that text.
    void ResetError(const QString& propertyName, const std::optional<QString>& message);
    void RaiseErrorsChanged(const QString& propertyName) const { ErrorsChanged.Emit(propertyName); }

    bool HasErrors() const { return !_errors.empty(); }
    /// The property's error as a one-element list; nothing for an empty name or a property without an error.
    std::optional<QStringList> GetErrors(const QString& propertyName) const;

protected:
    ~NotifyBase() = default;

private:
    std::map<QString, QString> _errors;
};

/// The property-change base of the row and view models, which also store their values through it.
class Observable : public NotifyPropertyBase
{
public:
    /// Announces a property that changed by other means than Set.
    void OnPropertyChanged(const QString& propertyName) const { NotifyPropertyChanged(propertyName); }

protected:
    ~Observable() = default;

    /// Stores the value and announces the property when it differs from the field's (two absent values are equal).
    template <class T, class V>
    bool Set(T& field, V&& value, const QString& propertyName)
    {
        if (field == value)
            return false;
        field = std::forward<V>(value);
        PropertyChanged.Emit(propertyName);
        return true;
    }
};

} // namespace quorvik::app
