/*
 * Holds the editable values of one station activity and fits each new one against those already
 * stored. Capacity text is first read as unset, a number or unusable; the setter then adjusts the
 * value, keeps it and announces the property. A setter changes only its own field, so the order of
 * calls decides which value gives way.
 */
#include "app/study/brisko_process_parameter.h"

#include "base/number_text.h"

#include <algorithm>

namespace quorvik::app {

namespace {

/// A buffer's capacity as typed (none for no limit): it holds at least its initial stock and, with the other
/// buffer, fits into the station's total.
std::optional<int> fittedBuffer(std::optional<int> typed, int initialStock, std::optional<int> otherBuffer,
                                std::optional<int> total)
{
    if (!typed)
        return std::nullopt;
    int value = std::max(*typed, initialStock);
    // With 8 typed, a stock of 3, another buffer of 5 and a total of 10, 8 + 5 exceeds 10 and the
    // result is 5. With the other buffer or the total unset, this limit does not apply.
    if (otherBuffer && total && value + *otherBuffer > *total)
        value = *total - *otherBuffer;
    return value;
}

} // namespace

CapacityEntry CapacityEntry::Read(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {true, std::nullopt};
    const std::optional<int> value = TryParseInt(text.toStdString());
    // Zero is refused, not taken as no limit; only blank text clears a capacity.
    if (!value || *value < 1)
        return {false, std::nullopt};
    return {true, value};
}

QString BriskoProcessParameter::capacityText(const std::optional<int>& capacity)
{
    return capacity ? QString::number(*capacity) : QString();
}

void BriskoProcessParameter::SetWorkTime(double value)
{
    // The negated test also drops NaN, for which every ordered comparison is false.
    if (!(value >= 0))
        return;
    _workTime = value;
    accept(QStringLiteral("WorkTime"));
}

void BriskoProcessParameter::SetDispersion(double value)
{
    if (!(value >= 0))
        return;
    _dispersion = value;
    accept(QStringLiteral("Dispersion"));
}

void BriskoProcessParameter::SetInputIniInventory(int value)
{
    if (value < 0)
        return;
    // A stock larger than its buffer could never have been put there.
    if (_inputCapacity)
        value = std::min(value, *_inputCapacity);
    _inputIniInventory = value;
    accept(QStringLiteral("InputIniInventory"));
}

void BriskoProcessParameter::SetOutputIniInventory(int value)
{
    if (value < 0)
        return;
    if (_outputCapacity)
        value = std::min(value, *_outputCapacity);
    _outputIniInventory = value;
    accept(QStringLiteral("OutputIniInventory"));
}

void BriskoProcessParameter::SetInputCapacity(const QString& text)
{
    const CapacityEntry entry = CapacityEntry::Read(text);
    if (!entry.Usable)
        return;
    _inputCapacity = fittedBuffer(entry.Value, _inputIniInventory, _outputCapacity, _totalCapacity);
    accept(QStringLiteral("InputCapacity"));
}

void BriskoProcessParameter::SetOutputCapacity(const QString& text)
{
    const CapacityEntry entry = CapacityEntry::Read(text);
    if (!entry.Usable)
        return;
    _outputCapacity = fittedBuffer(entry.Value, _outputIniInventory, _inputCapacity, _totalCapacity);
    accept(QStringLiteral("OutputCapacity"));
}

void BriskoProcessParameter::SetTotalCapacity(const QString& text)
{
    CapacityEntry entry = CapacityEntry::Read(text);
    if (!entry.Usable)
        return;
    // The total gives way to the buffers: a typed 5 with buffers of 4 and 3 is kept as 7. With
    // either buffer unset it stays as typed.
    if (entry.Value && _inputCapacity && _outputCapacity)
        entry.Value = std::max(*entry.Value, *_inputCapacity + *_outputCapacity);
    _totalCapacity = entry.Value;
    accept(QStringLiteral("TotalCapacity"));
}

} // namespace quorvik::app
