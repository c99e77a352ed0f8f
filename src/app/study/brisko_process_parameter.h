#pragma once

#include "app/controls/notify_base.h"

#include <QString>

#include <optional>

namespace quorvik::app {

/// One station activity of a process on the studied line: its times and buffer sizes, as the user edits them.
/// Every setter drops a value the station could not work with and announces only the values it keeps.
class BriskoProcessParameter : public NotifyPropertyBase
{
public:
    QString ProductName;
    QString ProcessName;
    QString ProcessID;
    QString StationName;
    QString StationID;

    double WorkTime() const { return _workTime; }
    void SetWorkTime(double value);
    double Dispersion() const { return _dispersion; }
    void SetDispersion(double value);

    /// The capacities read as text: empty when unset, else the number.
    QString InputCapacity() const { return capacityText(_inputCapacity); }
    void SetInputCapacity(const QString& text);
    QString OutputCapacity() const { return capacityText(_outputCapacity); }
    void SetOutputCapacity(const QString& text);
    QString TotalCapacity() const { return capacityText(_totalCapacity); }
    void SetTotalCapacity(const QString& text);

    int InputIniInventory() const { return _inputIniInventory; }
    void SetInputIniInventory(int value);
    int OutputIniInventory() const { return _outputIniInventory; }
    void SetOutputIniInventory(int value);

    std::optional<int> InputCapacityValue() const { return _inputCapacity; }
    std::optional<int> OutputCapacityValue() const { return _outputCapacity; }
    std::optional<int> TotalCapacityValue() const { return _totalCapacity; }

private:
    static QString capacityText(const std::optional<int>& capacity);
    void accept(const QString& propertyName) const { NotifyPropertyChanged(propertyName); }

    double _workTime = 0;
    double _dispersion = 0;
    std::optional<int> _inputCapacity;
    int _inputIniInventory = 0;
    std::optional<int> _outputCapacity;
    int _outputIniInventory = 0;
    std::optional<int> _totalCapacity;
};

/// What a capacity entry means: unset for blank text, a size of 1 or more, or nothing usable.
struct CapacityEntry
{
    bool Usable = false;
    std::optional<int> Value;

    static CapacityEntry Read(const QString& text);
};

} // namespace quorvik::app
