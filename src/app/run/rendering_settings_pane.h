#pragma once

#include "base/ref.h"

#include <QWidget>

#include <optional>

class QCheckBox;

namespace quorvik::models {
struct RenderingParameters;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBoxControl;

/// The run parameters of the project on the run page: period, dispersion pattern (the seed) or Auto, start time,
/// sampling and data interval, in whole seconds, and the four switches that shape a run. Valid entries are written
/// into the parameters object while the user types; a wrong one turns its field pink and stores nothing.
class RenderingSettingsPane : public QWidget
{
    Q_OBJECT

public:
    explicit RenderingSettingsPane(QWidget* parent = nullptr);

    /// The result of each field's last check.
    bool ResPeriod = true;
    bool ResDispersionPattern = true;
    bool ResStartTime = true;
    bool ResSampling = true;
    bool ResDataInterval = true;

    const Ref<models::RenderingParameters>& MyRenderingParameters() const { return _parameters; }
    /// Shows the object's values; filling the fields stores nothing.
    void SetMyRenderingParameters(Ref<models::RenderingParameters> parameters);
    /// What the dispersion pattern shows again when Auto is switched off; the host sets it.
    std::optional<int> PreviousDispersionPattern() const { return _previousDispersionPattern; }
    void SetPreviousDispersionPattern(std::optional<int> seed) { _previousDispersionPattern = seed; }

    bool RenderingMode_InitialOn() const;
    void SetRenderingMode_InitialOn(bool on);
    bool RenderingMode_BufferOn() const;
    void SetRenderingMode_BufferOn(bool on);
    bool RenderingMode_AgentOn() const;
    void SetRenderingMode_AgentOn(bool on);
    bool RenderingMode_FirstLotOn() const;
    void SetRenderingMode_FirstLotOn(bool on);

    /// Checks the four interval fields and stores them together; a text not given is taken from its field. False,
    /// and nothing stored, when any of them is wrong.
    bool AllCheck2(const std::optional<QString>& period, const std::optional<QString>& startTime,
                   const std::optional<QString>& sampling, const std::optional<QString>& dataInterval);

    // What the user's edits do. Filling the boxes from the parameters runs none of them.
    void Setting_Period_TextChanged(const QString& text);
    void Setting_StartTime_TextChanged(const QString& text);
    void Setting_Sampling_TextChanged(const QString& text);
    void Setting_DataInterval_TextChanged(const QString& text);
    /// Stores the seed; a change of it leaves the run page's Execute button as it is.
    void Setting_DispersionPattern_TextChanged(const QString& text);
    /// Auto: no fixed seed.
    void Setting_DispersionPatternAuto_Checked();
    /// Shows the seed the host kept, if any.
    void Setting_DispersionPatternAuto_Unchecked();

    ExTextBoxControl* Setting_Period() const { return _period; }
    ExTextBoxControl* Setting_DispersionPattern() const { return _seed; }
    QCheckBox* Setting_DispersionPatternAuto() const { return _auto; }
    ExTextBoxControl* Setting_StartTime() const { return _startTime; }
    ExTextBoxControl* Setting_Sampling() const { return _sampling; }
    ExTextBoxControl* Setting_DataInterval() const { return _dataInterval; }
    QCheckBox* RenderingMode_Initial() const { return _initial; }
    QCheckBox* RenderingMode_Buffer() const { return _buffer; }
    QCheckBox* RenderingMode_Agent() const { return _agent; }
    QCheckBox* RenderingMode_FirstLot() const { return _firstLot; }

signals:
    /// After an edit of a text field.
    void ParameterUpdated();

private:
    enum class Field
    {
        Period,
        StartTime,
        Sampling,
        DataInterval,
    };

    ExTextBoxControl* intervalBox(Field field) const;
    bool& result(Field field);
    void intervalEdited(Field field, const QString& text);

    Ref<models::RenderingParameters> _parameters;
    std::optional<int> _previousDispersionPattern;
    ExTextBoxControl* _period;
    ExTextBoxControl* _seed;
    QCheckBox* _auto;
    ExTextBoxControl* _startTime;
    ExTextBoxControl* _sampling;
    ExTextBoxControl* _dataInterval;
    QCheckBox* _initial;
    QCheckBox* _buffer;
    QCheckBox* _agent;
    QCheckBox* _firstLot;
};

} // namespace quorvik::app
