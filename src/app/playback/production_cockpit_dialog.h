#pragma once

#include "app/controls/dialog_bases.h"
#include "app/playback/cockpit_series.h"
#include "app/run/knead_rendering_result.h"
#include "base/ref.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QBoxLayout;
class QCustomPlot;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace quorvik::models {
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ApertureSelector;
class RadialGauge;

/// The result dashboard of a finished run: a window of the run chosen with a two-thumb selector, its charts and
/// figures, and a selected time that the slider, the step buttons and the animation export move through the
/// window. Each selected time is announced to the floor plan, each new window to the material-flow chart.
class ProductionCockpitDialog : public AbstractDialog
{
    Q_OBJECT

public:
    static constexpr int TIME_SLIDER_MAXIMUM = 10000;
    static constexpr int SMOOTHING_DIVISIONS = 200;
    static constexpr int SMOOTHING_BUCKETS = 5;

    explicit ProductionCockpitDialog(QWidget* pane);
    ~ProductionCockpitDialog() override;

    /// Shows a new result: the whole run as the window, rolled out, with the time at its start.
    QCoro::Task<> Draw(Ref<models::Project> project, std::shared_ptr<KneadRenderingResult> result);
    /// Drops the result and its down-samplers.
    void ClearResult();
    /// Asks the pane to hide the cockpit; the dialog stays.
    void CloseWindow();

    double SelectedTime() const { return _selectedTime; }
    void SetSelectedTime(double time);
    double GetSelectedTime() const { return _selectedTime; }
    double GetApertureStartTime() const { return _aperture ? _aperture->StartTime : 0; }
    double GetApertureEndTime() const { return _aperture ? _aperture->EndTime : 0; }
    /// Applies the current window: extracts its rows, rebuilds the charts and goes to the window's start.
    QCoro::Task<> RollOut();
    /// Rebuilds the plot for the current window from its rows.
    void MakePlotModel();

    const std::shared_ptr<KneadRenderingResult>& MyKneadReuslt() const { return _result; }
    const Ref<models::Project>& MyProject() const { return _project; }
    const std::optional<ApertureSetting>& Aperture() const { return _aperture; }
    double StartTime = 0;
    double EndTime = 0;
    double ShiftTime = 1.0;
    double AssetScale = 1.0;
    double MaxProductionVelocity = 0;
    int SelectedSourceIndex_StatusLog = 0;
    int SelectedSourceIndex_PartLog = 0;
    bool NeedSetTimeSlider = false;
    bool IsDragViewSlider = false;
    CockpitSeries::StationArgb NowStationArgb;

    // Controls, for the pane and for tests.
    ApertureSelector* ApertureSlider() const { return _apertureSlider; }
    QSlider* TimeSlider() const { return _timeSlider; }
    QPushButton* Btn_RollOut() const { return _rollOut; }
    QToolButton* Button_Start() const { return _start; }
    QToolButton* Button_PreviousStep() const { return _previousStep; }
    QToolButton* Button_PreviousTime() const { return _previousTime; }
    QToolButton* Button_NextTime() const { return _nextTime; }
    QToolButton* Button_NextStep() const { return _nextStep; }
    QToolButton* Button_End() const { return _end; }
    QToolButton* Button_Shift() const { return _shift; }
    QLineEdit* Text_Scale() const { return _scale; }
    QLabel* Text_StartTime() const { return _startText; }
    QLabel* Text_EndTime() const { return _endText; }
    QLabel* Text_ApertureStartTime() const { return _apertureStartText; }
    QLabel* Text_ApertureEndTime() const { return _apertureEndText; }
    QLabel* Text_CurrentTime() const { return _currentText; }
    QLabel* Text_Outcome() const { return _outcome; }
    QLabel* Text_MaxStockCount() const { return _maxStock; }
    QLabel* Text_OperationRateOfVelocity() const { return _velocityText; }
    QLabel* Text_OperationRateOfStations() const { return _stationsText; }
    QLabel* Text_OperationRateOfAssets() const { return _assetsText; }
    /// The rates of the stations and assets stand on a second row, the cockpit being too narrow for one.
    bool FiguresWrapped() const;
    RadialGauge* Bar_OperationRateOfVelocity() const { return _velocityGauge; }
    RadialGauge* Bar_OperationRateOfStations() const { return _stationsGauge; }
    RadialGauge* Bar_OperationRateOfAssets() const { return _assetsGauge; }
    QCustomPlot* PlotArea() const { return _plot; }
    QWidget* PlotRightShadow() const { return _plotRightShadow; }
    QString ApertureToolTip() const;
    /// The width that hides the plot after the selected time.
    double PlotRightShadowWidth() const;

    // What the buttons and boxes do.
    void Btn_RollOut_Click();
    void Button_Start_Click();
    void Button_End_Click();
    void Button_NextTime_Click();
    void Button_PreviousTime_Click();
    void Button_NextStep_Click();
    void Button_PreviousStep_Click();
    /// Takes the unit of the time-shift button from a menu item's text.
    void MenuFlyoutItem_Click(const QString& unit);
    void ChangeAssetScale();
    void TimeSlider_ValueChanged(int value);
    void ApertureSlider_ValueChanged();
    /// The tracker tells only the production line's value.
    void Model_TrackerChanged(QMouseEvent* event);

signals:
    void AnimationTimeChanged(double selectedTime, double assetScale);
    void AnimationApertureChanged(double apertureStartTime, double apertureEndTime);
    void RollingOut();
    void DrawEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A length of one step of the time buttons: its name in the menu and its seconds.
    struct StepUnit
    {
        const char* key;
        const char* textId;
        double seconds;
    };

    static constexpr std::array<StepUnit, 3> STEP_UNITS{{
        {"Hour", "ProductionCockpitDialog__ShiftHour", 3600},
        {"Minutes", "ProductionCockpitDialog__ShiftMinute", 60},
        {"Second", "ProductionCockpitDialog__ShiftSecond", 1},
    }};

    /// The colours of the production's, the stations' and the assets' series, in the chart and at their figures.
    static inline const QColor PRODUCTION_COLOR{0xFF, 0x00, 0x00};
    static inline const QColor STATIONS_COLOR{0x00, 0x80, 0x00};
    static inline const QColor ASSETS_COLOR{0x00, 0x00, 0xFF};

    /// Room about the scales and the window, as wide as the thickest line: the chart draws the top of a scale just
    /// above its area, so a line there (a rate of 100, the window's last count) would be lost, a line at the foot of
    /// its scale (no count yet, a rate of 0) and a rise at the window's very start or end (the rate as the first works
    /// begin, the count's last step) half cut off.
    static constexpr int LINE_ROOM = 2;

    void buildForm();
    /// The whole run, from the first to the last entry of either log, as the window.
    void takeWholeRun();
    void setApertureFromSlider();
    void announceTimeChange();
    /// Lays the figures out for the texts just given, at once.
    void fitFigures();
    void placeRightShadow();
    /// The width over which the window's times are drawn, short of the room before its start and after its end.
    double timeWidth() const;
    void setSliderFor(double time);
    const List<models::StatusLog>* statusSource() const;
    const models::PartLogSeries* partSource() const;

    Ref<models::Project> _project;
    std::shared_ptr<KneadRenderingResult> _result;
    std::optional<ApertureSetting> _aperture;
    double _selectedTime = 0;
    /// Set while the dialog itself moves the slider, so that only the user's moves select a time.
    bool _movingSlider = false;

    ApertureSelector* _apertureSlider = nullptr;
    QSlider* _timeSlider = nullptr;
    QPushButton* _rollOut = nullptr;
    QToolButton* _start = nullptr;
    QToolButton* _previousStep = nullptr;
    QToolButton* _previousTime = nullptr;
    QToolButton* _nextTime = nullptr;
    QToolButton* _nextStep = nullptr;
    QToolButton* _end = nullptr;
    QToolButton* _shift = nullptr;
    QLineEdit* _scale = nullptr;
    QLabel* _startText = nullptr;
    QLabel* _endText = nullptr;
    QLabel* _apertureStartText = nullptr;
    QLabel* _apertureEndText = nullptr;
    QLabel* _currentText = nullptr;
    QLabel* _outcome = nullptr;
    QLabel* _maxStock = nullptr;
    QLabel* _velocityText = nullptr;
    QLabel* _stationsText = nullptr;
    QLabel* _assetsText = nullptr;
    /// The whole form, in a scroll area, so that a cockpit smaller than the form still shows each part of it.
    QScrollArea* _scroll = nullptr;
    QWidget* _form = nullptr;
    QBoxLayout* _figures = nullptr;
    QHBoxLayout* _productionFigures = nullptr;
    QHBoxLayout* _rateFigures = nullptr;
    RadialGauge* _velocityGauge = nullptr;
    RadialGauge* _stationsGauge = nullptr;
    RadialGauge* _assetsGauge = nullptr;
    QCustomPlot* _plot = nullptr;
    QWidget* _plotRightShadow = nullptr;
    QString _apertureToolTip;
};

} // namespace quorvik::app
