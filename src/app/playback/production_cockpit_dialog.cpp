/*
 * Runs the playback cockpit: it holds a result, a time window (the aperture) within the run and a
 * selected time within that window. Draw takes a new result, opens the window over the whole run
 * and starts RollOut, which waits for the extracted rows and then fills the figures and the chart.
 * The time slider, the jump and step buttons and RollOut all go through SetSelectedTime, which
 * updates the gauges and announces the time. Two flags keep slider and time from driving each
 * other: NeedSetTimeSlider asks for the slider to follow, and _movingSlider marks that move as the
 * dialog's own.
 */
#include "app/playback/production_cockpit_dialog.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/playback/cockpit_widgets.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

const QColor GOLD(0xFF, 0xD7, 0x00);
const QColor GAINSBORO(0xDC, 0xDC, 0xDC);

QString timeText(double seconds)
{
    return QString::fromStdString(CockpitSeries::TimeText(seconds));
}

// Cuts the fraction off and does not round: 1234.9 is shown as 1234, with the separators of the
// user's locale.
QString grouped(double value)
{
    return QLocale().toString(static_cast<qlonglong>(std::trunc(value)));
}

} // namespace

ProductionCockpitDialog::ProductionCockpitDialog(QWidget* pane) : AbstractDialog(pane)
{
    setObjectName(QStringLiteral("ProductionCockpitDialog"));
    SetUpFrame({.titleId = QStringLiteral("ProductionCockpitDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

ProductionCockpitDialog::~ProductionCockpitDialog() = default;

// The pointer leads into the current result and is null without one. It must be fetched again
// after _result changes.
const List<models::StatusLog>* ProductionCockpitDialog::statusSource() const
{
    return _result && _result->kneadStatusLog() ? &_result->kneadStatusLog()->Source() : nullptr;
}

const models::PartLogSeries* ProductionCockpitDialog::partSource() const
{
    return _result && _result->kneadPartLog() ? &_result->kneadPartLog()->Source() : nullptr;
}

QCoro::Task<> ProductionCockpitDialog::Draw(Ref<models::Project> project, std::shared_ptr<KneadRenderingResult> result)
{
    // The dialog may be deleted while the coroutine waits, so the wait below is tied to this
    // guarded pointer.
    QPointer<ProductionCockpitDialog> self(this);
    _project = std::move(project);
    _result = std::move(result);
    // The old window belongs to the former result, and its times mean nothing in the new one.
    _aperture.reset();
    if (_result)
        _result->CreateCache();
    ShiftTime = 1.0;
    AssetScale = 1.0;

    // Needs _result in place, as the window is requested from it. The selected time on the next
    // line then starts at the window's start.
    takeWholeRun();
    _selectedTime = _aperture ? _aperture->StartTime : StartTime;
    Tasks::Spawn(this, RollOut());

    MaxProductionVelocity = statusSource() ? CockpitSeries::CalcMaxOperationRateOfVelocity(*statusSource()) : 0;
    _velocityText->setText(grouped(MaxProductionVelocity));
    fitFigures();
    Frame().RePositionSetUp();

    // The pane shows the dialog once this returns; the end of the drawing is told from the event loop after it.
    auto settling = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await Tasks::Guard(self, std::move(settling));
    emit DrawEnded();
}

void ProductionCockpitDialog::takeWholeRun()
{
    std::optional<double> first, last;
    const auto widen = [&](double start, double end) {
        first = first ? std::min(*first, start) : start;
        last = last ? std::max(*last, end) : end;
    };
    // The first and last entries are taken as the earliest and latest, so both logs must be in
    // time order. A status log from 5 to 90 and a part log from 0 to 80 give a run from 0 to 90;
    // without any entries the run is 0 to 0.
    if (const auto* status = statusSource(); status && !status->IsEmpty())
        widen(status->front().Time, status->back().Time);
    if (const auto* parts = partSource(); parts && !parts->IsEmpty())
        widen(parts->Times().front(), parts->Times().back());
    StartTime = first.value_or(0);
    EndTime = last.value_or(0);
    _startText->setText(timeText(StartTime));
    _endText->setText(timeText(EndTime));
    {
        // Moving the two thumbs would otherwise signal a change with the window half set. The
        // window is set once, after both have moved.
        const QSignalBlocker quiet(_apertureSlider);
        _apertureSlider->SetRangeStart(_apertureSlider->Minimum());
        _apertureSlider->SetRangeEnd(_apertureSlider->Maximum());
    }
    setApertureFromSlider();
}

void ProductionCockpitDialog::ClearResult()
{
    if (!_result)
        return;
    // The cache is cleared while the result is still held. A second call finds no result and does
    // nothing.
    _result->ClearCache();
    _result.reset();
    _aperture.reset();
}

void ProductionCockpitDialog::CloseWindow()
{
    if (auto* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleCockpit(false);
}

void ProductionCockpitDialog::setApertureFromSlider()
{
    if (!_result)
        return;
    const double maximum = _apertureSlider->Maximum();
    // The thumbs are shares of the whole run, not times: in a run from 0 to 200 with a slider
    // maximum of 100, thumbs at 25 and 100 give a window from 50 to 200.
    const double start = StartTime + (EndTime - StartTime) * _apertureSlider->RangeStart() / maximum;
    // At the far right the end is taken as it is, so rounding cannot cut off the last entry.
    const double end = _apertureSlider->RangeEnd() == maximum
                           ? EndTime
                           : StartTime + (EndTime - StartTime) * _apertureSlider->RangeEnd() / maximum;
    const ApertureSetting* aperture =
        _result->SetAperture(start, end, KneadRenderingResult::ApertureResolution_default);
    // Copied, so the dialog's window does not depend on the returned pointer. Without an aperture
    // the window is dropped, the tooltip is emptied and the slider is shown in the plain colour.
    if (aperture)
        _aperture = *aperture;
    else
        _aperture.reset();
    _apertureStartText->setText(timeText(start));
    _apertureEndText->setText(timeText(end));
    _apertureSlider->SetForeground(_aperture && _aperture->IndexSpan > 1 ? GOLD : GAINSBORO);
    if (_aperture) {
        _apertureToolTip = QStringLiteral("Log Count : %1\nIndex Span : %2\nTime Span : %3\nResolution : %4\n"
                                          "Cache Count : %5")
                               .arg(_aperture->EndIndex - _aperture->StartIndex)
                               .arg(_aperture->IndexSpan)
                               .arg(timeText(_aperture->TimeSpan))
                               .arg(_aperture->Resolution)
                               .arg(KneadRenderingResult::CacheCount);
    } else {
        _apertureToolTip.clear();
    }
    _apertureSlider->setToolTip(_apertureToolTip);
}

QString ProductionCockpitDialog::ApertureToolTip() const
{
    return _apertureToolTip;
}

void ProductionCockpitDialog::ApertureSlider_ValueChanged()
{
    // The chart and figures still show the former window; the button stays until RollOut has drawn
    // the new one.
    _rollOut->show();
    if (_apertureSlider->RangeStart() == _apertureSlider->RangeEnd()) {
        // A window always has a width: equal thumbs are pushed one unit apart.
        if (_apertureSlider->RangeEnd() == _apertureSlider->Maximum())
            _apertureSlider->SetRangeStart(_apertureSlider->RangeStart() - 1);
        else
            _apertureSlider->SetRangeEnd(_apertureSlider->RangeEnd() + 1);
        return;
    }
    setApertureFromSlider();
}

void ProductionCockpitDialog::Btn_RollOut_Click()
{
    Tasks::Spawn(this, RollOut());
}

// Waits for the extraction of the current result and then refreshes everything that depends on the
// window, ending with the window's start as the selected time.
QCoro::Task<> ProductionCockpitDialog::RollOut()
{
    QPointer<ProductionCockpitDialog> self(this);
    emit RollingOut();
    // A copy of its own keeps the result alive during the wait and allows the comparison
    // afterwards with the one the dialog holds by then.
    const std::shared_ptr<KneadRenderingResult> result = _result;
    if (result) {
        auto rolling = KneadRenderingResult::RollOutAsync(result);
        co_await Tasks::Guard(self, std::move(rolling));
    }
    // A newer result may have come meanwhile; its own roll-out draws it.
    if (result != _result)
        co_return;
    // Without extracted rows the figures and the chart are drawn from an empty list, so nothing of
    // the former window remains.
    static const StatusRows NO_ROWS;
    const StatusRows& rows = result && result->ExtractedStatusLogs ? *result->ExtractedStatusLogs : NO_ROWS;
    _stationsText->setText(
        QString::fromStdString(CockpitSeries::MaxRateText(rows, &StatusRow::OperationRateOfStations)));
    _assetsText->setText(QString::fromStdString(CockpitSeries::MaxRateText(rows, &StatusRow::OperationRateOfAssets)));
    _maxStock->setText(QString::number(CockpitSeries::MaxStockCount(rows)));
    fitFigures();
    emit AnimationApertureChanged(GetApertureStartTime(), GetApertureEndTime());
    MakePlotModel();
    // Must be set before the time is selected, or the slider would stay where it was in the former
    // window.
    NeedSetTimeSlider = true;
    SetSelectedTime(_aperture ? _aperture->StartTime : StartTime);
    _rollOut->hide();
}

void ProductionCockpitDialog::setSliderFor(double time)
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    // In a window from 100 to 300 with a slider maximum of 1000, the time 150 gives 250. A window
    // without a length puts the slider at 0.
    const int value = b > a ? static_cast<int>(std::lround((time - a) / (b - a) * _timeSlider->maximum())) : 0;
    // setValue reports back to TimeSlider_ValueChanged at once. Without the flag the rounded
    // slider position would be selected in place of the exact time.
    _movingSlider = true;
    _timeSlider->setValue(value);
    _movingSlider = false;
}

void ProductionCockpitDialog::SetSelectedTime(double time)
{
    _selectedTime = time;
    // Used up by one call. A time that comes from the slider itself leaves the flag unset, so the
    // handle is not moved under the user's hand.
    if (NeedSetTimeSlider) {
        setSliderFor(time);
        NeedSetTimeSlider = false;
    }
    _currentText->setText(timeText(time));
    placeRightShadow();
    // Positions in the full logs, kept for the step buttons. They are not positions in the
    // extracted rows, which are searched separately below.
    SelectedSourceIndex_StatusLog = statusSource() ? StatusLogExtensions::SearchIndex(*statusSource(), time, true) : 0;
    SelectedSourceIndex_PartLog = partSource() ? PartLogExtension::SearchIndex(*partSource(), time, true) : 0;

    static const StatusRows NO_ROWS;
    const StatusRows& rows = _result && _result->ExtractedStatusLogs ? *_result->ExtractedStatusLogs : NO_ROWS;
    if (!rows.empty()) {
        const int index = StatusLogExtensions::SearchIndex(rows, time, true);
        // Clamped, so a search result outside the rows still reads the first or last row.
        const StatusRow& row = rows[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
        if (row.Production) {
            _outcome->setText(grouped(*row.Production));
            _velocityGauge->SetValue(0);
            _velocityGauge->SetValue(CockpitSeries::VelocityGauge(rows, index, MaxProductionVelocity));
        } else {
            // A row without a production figure shows a dash and leaves the velocity gauge as it
            // was; the rate gauges below likewise keep their value when the row has no rate.
            _outcome->setText(QStringLiteral("-"));
        }
        if (row.OperationRateOfStations)
            _stationsGauge->SetValue(*row.OperationRateOfStations);
        if (row.OperationRateOfAssets)
            _assetsGauge->SetValue(*row.OperationRateOfAssets);
    }
    fitFigures();
    // The pictures at the time are made here and now, so that what is announced always belongs to this time.
    if (_result)
        _result->GetDetail(time);
    announceTimeChange();
}

void ProductionCockpitDialog::fitFigures()
{
    // A text that grows asks for a new layout by a posted event, which a repaint asked for earlier would overtake:
    // the figure would be drawn cut to the width of its former text until the next repaint. Each box passes its new
    // size on to the layout around it, so the boxes are laid out from the innermost outwards.
    const QList<QWidget*> boxes = findChildren<QWidget*>();
    // findChildren lists a parent before its children, so going backwards reaches the inner boxes
    // first. The dialog itself is not in the list, and its layout comes last.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if (QLayout* inner = (*box)->layout())
            inner->activate();
    layout()->activate();
}

void ProductionCockpitDialog::announceTimeChange()
{
    auto* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    // While the pane is busy nothing is announced. The selected time and the asset scale are kept
    // and go out with the next announcement.
    if (!pane || pane->isBusy())
        return;
    emit AnimationTimeChanged(_selectedTime, AssetScale);
}

// Puts the two groups of figures side by side or in two rows, depending on the width, and makes
// room in height for the second row.
void ProductionCockpitDialog::resizeEvent(QResizeEvent* event)
{
    AbstractDialog::resizeEvent(event);
    placeRightShadow();
    const QMargins margins = _form->layout()->contentsMargins();
    const int oneRow =
        _productionFigures->minimumSize().width() + _figures->spacing() + _rateFigures->minimumSize().width();
    // With minimum widths of 300 and 250 and a spacing of 10 one row needs 560; at 540 within the
    // margins the figures wrap.
    const bool wrap = event->size().width() - margins.left() - margins.right() < oneRow;
    _figures->setDirection(wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The second row takes room from the chart; a cockpit too low for it grows as far as its pane allows.
    const QWidget* pane = Frame().parentWidget();
    // The changed direction alters the minimum height. The layout must forget its stored size
    // before it is asked for the new one.
    _form->layout()->invalidate();
    const int needed = _form->layout()->minimumSize().height() - event->size().height();
    if (wrap && pane && needed > 0 && Frame().height() < pane->height()) {
        // Growing the frame resizes the dialog and may bring control back here. That ends once the
        // height suffices or the frame is as high as its pane.
        Frame().SetWindowHeight(std::min(Frame().height() + needed, pane->height()));
        Frame().KeepInside();
    }
}

bool ProductionCockpitDialog::FiguresWrapped() const
{
    return _figures->direction() == QBoxLayout::TopToBottom;
}

void ProductionCockpitDialog::TimeSlider_ValueChanged(int value)
{
    // Only the user's moves select a time; the dialog's own moves follow a time already selected.
    if (_movingSlider || !_aperture)
        return;
    const double a = _aperture->StartTime;
    const double b = _aperture->EndTime;
    // The reverse of setSliderFor: 250 of 1000 in a window from 100 to 300 selects 150. The far
    // right selects the window's end itself, free of rounding.
    SetSelectedTime(value == _timeSlider->maximum() ? b : a + (b - a) * value / _timeSlider->maximum());
}

void ProductionCockpitDialog::Button_Start_Click()
{
    NeedSetTimeSlider = true;
    SetSelectedTime(GetApertureStartTime());
}

void ProductionCockpitDialog::Button_End_Click()
{
    NeedSetTimeSlider = true;
    SetSelectedTime(GetApertureEndTime());
}

void ProductionCockpitDialog::Button_NextTime_Click()
{
    NeedSetTimeSlider = true;
    // Stops at the window's end: from 98 with a step of 5 and an end of 100 it selects 100. Going
    // back stops at the start in the same way.
    SetSelectedTime(std::min(_selectedTime + ShiftTime, GetApertureEndTime()));
}

void ProductionCockpitDialog::Button_PreviousTime_Click()
{
    NeedSetTimeSlider = true;
    SetSelectedTime(std::max(_selectedTime - ShiftTime, GetApertureStartTime()));
}

namespace {

// These two overloads let the template below read times from either kind of log.
double timeAt(const List<models::StatusLog>& log, int index)
{
    return log[index].Time;
}

double timeAt(const models::PartLogSeries& log, int index)
{
    return log.TimeAt(index);
}

/// The time of the entry after (or before) `index`, when it lies inside the window.
template <class Log>
std::optional<double> neighbour(const Log* log, int index, int direction, double start, double end)
{
    if (!log || log->IsEmpty())
        return std::nullopt;
    // An index of -1 names no entry and so has no neighbour. The first entry has none before it,
    // the last none after it.
    const int other = index + direction;
    if (index < 0 || other < 0 || other >= log->Count())
        return std::nullopt;
    const double time = timeAt(*log, other);
    // The limits belong to the window: an entry exactly at its start or end can still be reached.
    if (direction > 0 ? time > end : time < start)
        return std::nullopt;
    return time;
}

} // namespace

// Goes to the nearest following entry of either log: with the next status at 12 and the next part
// entry at 15 it selects 12. SetSelectedTime then looks up both positions anew, so the log that
// was not chosen is not skipped.
void ProductionCockpitDialog::Button_NextStep_Click()
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    const std::optional<double> status = neighbour(statusSource(), SelectedSourceIndex_StatusLog, 1, a, b);
    const std::optional<double> part = neighbour(partSource(), SelectedSourceIndex_PartLog, 1, a, b);
    if (!status && !part)
        return;
    NeedSetTimeSlider = true;
    SetSelectedTime(status ? (part ? std::min(*status, *part) : *status) : *part);
}

// The mirror image of the next step: of the two preceding entries the later one is nearer, so 8 is
// chosen over 5.
void ProductionCockpitDialog::Button_PreviousStep_Click()
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    const std::optional<double> status = neighbour(statusSource(), SelectedSourceIndex_StatusLog, -1, a, b);
    const std::optional<double> part = neighbour(partSource(), SelectedSourceIndex_PartLog, -1, a, b);
    if (!status && !part)
        return;
    NeedSetTimeSlider = true;
    SetSelectedTime(status ? (part ? std::max(*status, *part) : *status) : *part);
}

void ProductionCockpitDialog::MenuFlyoutItem_Click(const QString& unit)
{
    // Sets the button's text and the step length together. A key that is not in the list changes
    // neither, and the selected time does not move.
    for (const StepUnit& known : STEP_UNITS)
        if (unit == QLatin1String(known.key)) {
            _shift->setText(Texts::Get(known.textId));
            ShiftTime = known.seconds;
        }
}

void ProductionCockpitDialog::ChangeAssetScale()
{
    bool ok = false;
    double scale = QLocale().toDouble(_scale->text(), &ok);
    // Text that is no number, and values such as infinity, fall back to 1.
    if (!ok || !std::isfinite(scale))
        scale = 1.0;
    AssetScale = scale;
    // The field is written back from the value in use, so the user sees the fallback, or 1.5 after
    // typing 1.50.
    _scale->setText(QLocale().toString(scale, 'g', QLocale::FloatingPointShortest));
    announceTimeChange();
}

} // namespace quorvik::app
