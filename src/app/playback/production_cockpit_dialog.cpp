#include "app/playback/production_cockpit_dialog.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/playback/cockpit_widgets.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QCoro/QCoroTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvik::app {

namespace {

/// A length of one step of the time buttons: its name in the menu and its seconds.
struct StepUnit
{
    const char* key;
    const char* textId;
    double seconds;
};

constexpr std::array<StepUnit, 3> STEP_UNITS{{
    {"Hour", "ProductionCockpitDialog__ShiftHour", 3600},
    {"Minutes", "ProductionCockpitDialog__ShiftMinute", 60},
    {"Second", "ProductionCockpitDialog__ShiftSecond", 1},
}};

// Glyphs of the icon font for the playback buttons.
constexpr auto GLYPH_SKIP_PREVIOUS = static_cast<Icon>(0xe045);
constexpr auto GLYPH_FAST_REWIND = static_cast<Icon>(0xe020);
constexpr auto GLYPH_BEFORE = static_cast<Icon>(0xe408);
constexpr auto GLYPH_NEXT = static_cast<Icon>(0xe409);
constexpr auto GLYPH_FAST_FORWARD = static_cast<Icon>(0xe01f);
constexpr auto GLYPH_SKIP_NEXT = static_cast<Icon>(0xe044);

const QString PRODUCTION_TITLE = QStringLiteral("Production");
const QColor GOLD(0xFF, 0xD7, 0x00);
const QColor PRODUCTION_COLOR(0xFF, 0x00, 0x00);
const QColor STATIONS_COLOR(0x00, 0x80, 0x00);
const QColor ASSETS_COLOR(0x00, 0x00, 0xFF);
const QColor GAINSBORO(0xDC, 0xDC, 0xDC);
/// Room about the scales and the window, as wide as the thickest line: the chart draws the top of a scale just above
/// its area, so a line there (a rate of 100, the window's last count) would be lost, a line at the foot of its scale
/// (no count yet, a rate of 0) and a rise at the window's very start or end (the rate as the first works begin, the
/// count's last step) half cut off.
constexpr int LINE_ROOM = 2;

QString timeText(double seconds)
{
    return QString::fromStdString(CockpitSeries::TimeText(seconds));
}

QString grouped(double value)
{
    return QLocale().toString(static_cast<qlonglong>(std::trunc(value)));
}

/// The width a figure's caption has at least, which most captions fit on one line.
constexpr int CAPTION_WIDTH = 104;

/// Gives a figure's caption its width.
void setCaptionWidth(QLabel& label)
{
    // A caption that does not fit the usual width is given half its length, so that it takes two lines at most,
    // whether it breaks at spaces or, in Japanese, between any two characters. A caption that says where its lines
    // break (Japanese ones, which would otherwise break inside a word) is as wide as its longest line.
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics = label.fontMetrics();
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    if (lines.size() > 1) {
        int longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, metrics.horizontalAdvance(line));
        label.setFixedWidth(std::max(longest + metrics.averageCharWidth(), CAPTION_WIDTH));
    } else {
        const int whole = metrics.horizontalAdvance(label.text()) + metrics.averageCharWidth();
        label.setFixedWidth(
            std::clamp((whole + 1) / 2 + 2 * metrics.maxWidth(), CAPTION_WIDTH, std::max(whole, CAPTION_WIDTH)));
    }
}

/// A muted caption, with a key before it when one is given, which shows how the chart draws the series that the
/// caption belongs to and whose tip, as the caption's, `keyTip` says which series that is; a note under a figure keeps
/// to `oneLine`.
QLayout* keyedCaption(const char* caption, QWidget* box, ChartKey* key, const char* keyTip, bool oneLine = false)
{
    auto* label = new QLabel(Texts::Get(caption), box);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    if (oneLine)
        label->setAlignment(Qt::AlignCenter);
    else
        setCaptionWidth(*label);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(Spacing::TIGHT);
    if (key) {
        key->setParent(box);
        captionRow->addWidget(key, 0, Qt::AlignVCenter);
        const QString tip = Texts::Get(keyTip);
        key->setToolTip(tip);
        label->setToolTip(tip);
    }
    captionRow->addWidget(label, 0, key ? Qt::Alignment() : Qt::AlignHCenter);
    return captionRow;
}

/// A caption and its value, one above the other; `key`, when given, stands before the caption (see keyedCaption).
QWidget* figure(const char* caption, QWidget* value, QWidget* parent, ChartKey* key = nullptr,
                const char* keyTip = nullptr)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::TIGHT);
    layout->addLayout(keyedCaption(caption, box, key, keyTip));
    layout->addWidget(value, 0, Qt::AlignHCenter);
    return box;
}

/// A line may reach into the room about its scales; the chart's own edges still bound it.
class LineGraph : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    QRect clipRect() const override { return mParentPlot->viewport(); }
};

QCPGraph* lineGraph(QCustomPlot* plot, QCPAxis* valueAxis, const QString& title, const QColor& color, double width,
                    const CockpitSeries::Line& points)
{
    // The bands, which have no line, keep to the scales.
    auto* graph = width > 0 ? new LineGraph(plot->xAxis, valueAxis) : plot->addGraph(plot->xAxis, valueAxis);
    graph->setName(title);
    graph->setPen(QPen(color, width));
    QVector<double> keys, values;
    keys.reserve(static_cast<qsizetype>(points.size()));
    values.reserve(static_cast<qsizetype>(points.size()));
    for (const CockpitSeries::Point& point : points) {
        keys << point.x;
        values << point.y;
    }
    graph->setData(keys, values, true);
    return graph;
}

} // namespace

ProductionCockpitDialog::ProductionCockpitDialog(QWidget* pane) : AbstractDialog(pane)
{
    setObjectName(QStringLiteral("ProductionCockpitDialog"));
    Frame().SetTitleBarResourceName(QStringLiteral("ProductionCockpitDialog__Title"));
    Frame().Boundary = DialogFloatingBoundary::Parent;
    Frame().CloseOperation = [this] {
        CloseWindow();
        return false;
    };
    buildForm();
}

ProductionCockpitDialog::~ProductionCockpitDialog() = default;

void ProductionCockpitDialog::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    layout->setSpacing(Spacing::MEDIUM);

    // The window of the run
    auto* window = new QGridLayout;
    window->setHorizontalSpacing(Spacing::MEDIUM);
    window->setVerticalSpacing(Spacing::TIGHT);
    _startText = new QLabel(this);
    _endText = new QLabel(this);
    _apertureSlider = new ApertureSelector(this);
    _apertureStartText = new QLabel(this);
    _apertureEndText = new QLabel(this);
    _rollOut = new QPushButton(Texts::Get("ProductionCockpitDialog__RollOut"), this);
    _rollOut->setToolTip(Texts::Get("ProductionCockpitDialog__RollOutToolTip"));
    _rollOut->hide();
    window->addWidget(_startText, 0, 0);
    window->addWidget(_apertureSlider, 0, 1);
    window->addWidget(_endText, 0, 2);
    window->addWidget(_rollOut, 0, 3);
    auto* apertureTexts = new QHBoxLayout;
    apertureTexts->addWidget(_apertureStartText);
    apertureTexts->addStretch(1);
    apertureTexts->addWidget(_apertureEndText);
    window->addLayout(apertureTexts, 1, 1);
    window->setColumnStretch(4, 1);
    layout->addLayout(window);

    // The charts of the window
    _plot = new QCustomPlot(this);
    _plot->setMinimumSize(420, 180);
    _plot->setBackground(ThemeColor::BASE);
    _plot->axisRect()->setAutoMargins(QCP::msNone);
    _plot->axisRect()->setMargins(QMargins(LINE_ROOM, LINE_ROOM, LINE_ROOM, LINE_ROOM));
    _plot->axisRect()->addAxis(QCPAxis::atRight);
    for (QCPAxis* axis : _plot->axisRect()->axes())
        axis->setVisible(false);
    _plot->legend->setVisible(false);
    _plotRightShadow = new QWidget(_plot);
    _plotRightShadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    _plotRightShadow->setStyleSheet(QStringLiteral("background: rgba(40, 44, 52, 36);"));
    _plotRightShadow->hide();
    connect(_plot, &QCustomPlot::mouseMove, this, &ProductionCockpitDialog::Model_TrackerChanged);
    layout->addWidget(_plot, 1);

    // The selected time
    _timeSlider = new QSlider(Qt::Horizontal, this);
    _timeSlider->setRange(0, TIME_SLIDER_MAXIMUM);
    _timeSlider->setToolTip(Texts::Get("ProductionCockpitDialog__TimeSliderToolTip"));
    layout->addWidget(_timeSlider);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(Spacing::SMALL);
    const auto button = [&](Icon icon, const char* tip, bool repeat) {
        QToolButton* made = Theme::IconButton(icon, Texts::Get(tip), this, 20);
        made->setAutoRepeat(repeat);
        controls->addWidget(made);
        return made;
    };
    _start = button(GLYPH_SKIP_PREVIOUS, "ProductionCockpitDialog__StartToolTip", false);
    _previousStep = button(GLYPH_FAST_REWIND, "ProductionCockpitDialog__PreviousStepToolTip", true);
    _previousTime = button(GLYPH_BEFORE, "ProductionCockpitDialog__PreviousTimeToolTip", true);
    _currentText = new QLabel(this);
    _currentText->setMinimumWidth(90);
    _currentText->setAlignment(Qt::AlignCenter);
    QFont strong = _currentText->font();
    strong.setBold(true);
    _currentText->setFont(strong);
    controls->addWidget(_currentText);
    _nextTime = button(GLYPH_NEXT, "ProductionCockpitDialog__NextTimeToolTip", true);
    _nextStep = button(GLYPH_FAST_FORWARD, "ProductionCockpitDialog__NextStepToolTip", true);
    _end = button(GLYPH_SKIP_NEXT, "ProductionCockpitDialog__EndToolTip", false);
    controls->addSpacing(Spacing::LARGE);
    _shift = new QToolButton(this);
    _shift->setText(Texts::Get("ProductionCockpitDialog__ShiftSecond"));
    _shift->setToolTip(Texts::Get("ProductionCockpitDialog__ShiftToolTip"));
    _shift->setPopupMode(QToolButton::InstantPopup);
    auto* units = new QMenu(_shift);
    for (const StepUnit& unit : STEP_UNITS) {
        const QString key = QString::fromLatin1(unit.key);
        units->addAction(Texts::Get(unit.textId), this, [this, key] { MenuFlyoutItem_Click(key); });
    }
    _shift->setMenu(units);
    controls->addWidget(_shift);
    controls->addSpacing(Spacing::LARGE);
    auto* scaleLabel = new QLabel(Texts::Get("ProductionCockpitDialog__AssetScale"), this);
    controls->addWidget(scaleLabel);
    _scale = new QLineEdit(QStringLiteral("1"), this);
    _scale->setFixedWidth(56);
    _scale->setToolTip(Texts::Get("ProductionCockpitDialog__AssetScaleToolTip"));
    controls->addWidget(_scale);
    controls->addStretch(1);
    layout->addLayout(controls);

    // The figures at the selected time and over the window: those of the production, then the rates of the
    // stations and assets, which go to a second row when the cockpit is too narrow for one.
    _figures = new QBoxLayout(QBoxLayout::LeftToRight);
    _figures->setSpacing(Spacing::LARGE);
    _productionFigures = new QHBoxLayout;
    _productionFigures->setSpacing(Spacing::LARGE);
    _rateFigures = new QHBoxLayout;
    _rateFigures->setSpacing(Spacing::LARGE);
    QHBoxLayout* figures = _productionFigures;
    _outcome = new QLabel(QStringLiteral("-"), this);
    _maxStock = new QLabel(QStringLiteral("-"), this);
    _velocityText = new QLabel(QStringLiteral("-"), this);
    _stationsText = new QLabel(QStringLiteral("-"), this);
    _assetsText = new QLabel(QStringLiteral("-"), this);
    _velocityGauge = new RadialGauge(PRODUCTION_COLOR, this);
    _velocityGauge->setToolTip(Texts::Get("ProductionCockpitDialog__VelocityToolTip"));
    _stationsGauge = new RadialGauge(STATIONS_COLOR, this);
    _stationsGauge->setToolTip(Texts::Get("ProductionCockpitDialog__StationsToolTip"));
    _assetsGauge = new RadialGauge(ASSETS_COLOR, this);
    _assetsGauge->setToolTip(Texts::Get("ProductionCockpitDialog__AssetsToolTip"));
    // The plot has no legend: each of its series is keyed at the figure that belongs to it.
    CockpitSeries::StationArgb firstBand;
    firstBand.CreateStationColor(true);
    figures->addWidget(figure("ProductionCockpitDialog__Outcome", _outcome, this,
                              new ChartKey(ChartKey::Look::Line, PRODUCTION_COLOR),
                              "ProductionCockpitDialog__KeyProduction"));
    figures->addWidget(
        figure("ProductionCockpitDialog__MaxStockCount", _maxStock, this,
               new ChartKey(ChartKey::Look::Band, QColor(firstBand.r, firstBand.g, firstBand.b, firstBand.a)),
               "ProductionCockpitDialog__KeyBuffers"));
    figures->addWidget(_velocityGauge);
    figures->addWidget(figure("ProductionCockpitDialog__MaxVelocity", _velocityText, this));
    figures->addStretch(1);
    figures = _rateFigures;
    figures->addWidget(_stationsGauge);
    figures->addWidget(figure("ProductionCockpitDialog__MaxStations", _stationsText, this,
                              new ChartKey(ChartKey::Look::ThinAndThick, STATIONS_COLOR),
                              "ProductionCockpitDialog__KeyStations"));
    figures->addWidget(_assetsGauge);
    // The run keeps the operation rate of its workers alone, which the thick line, the gauge and the figure show; the
    // thin line's share at each moment counts every asset at work, vehicles too, and says so below the figure.
    QWidget* workers = figure("ProductionCockpitDialog__MaxAssets", _assetsText, this,
                              new ChartKey(ChartKey::Look::Thick, ASSETS_COLOR), "ProductionCockpitDialog__KeyAssets");
    static_cast<QVBoxLayout*>(workers->layout())
        ->addLayout(keyedCaption("ProductionCockpitDialog__AllAssets", workers,
                                 new ChartKey(ChartKey::Look::Thin, ASSETS_COLOR),
                                 "ProductionCockpitDialog__KeyAllAssets", true));
    figures->addWidget(workers);
    figures->addStretch(1);
    _figures->addLayout(_productionFigures);
    _figures->addLayout(_rateFigures);
    _figures->addStretch(1);
    layout->addLayout(_figures);

    connect(_rollOut, &QPushButton::clicked, this, [this] { Btn_RollOut_Click(); });
    connect(_timeSlider, &QSlider::valueChanged, this, [this](int value) { TimeSlider_ValueChanged(value); });
    connect(_start, &QToolButton::clicked, this, [this] { Button_Start_Click(); });
    connect(_end, &QToolButton::clicked, this, [this] { Button_End_Click(); });
    connect(_nextTime, &QToolButton::clicked, this, [this] { Button_NextTime_Click(); });
    connect(_previousTime, &QToolButton::clicked, this, [this] { Button_PreviousTime_Click(); });
    connect(_nextStep, &QToolButton::clicked, this, [this] { Button_NextStep_Click(); });
    connect(_previousStep, &QToolButton::clicked, this, [this] { Button_PreviousStep_Click(); });
    connect(_scale, &QLineEdit::editingFinished, this, [this] { ChangeAssetScale(); });
    connect(_apertureSlider, &ApertureSelector::ValueChanged, this, [this] { ApertureSlider_ValueChanged(); });
    connect(_apertureSlider, &ApertureSelector::ThumbDragStarted, this, [this] { IsDragViewSlider = true; });
    connect(_apertureSlider, &ApertureSelector::ThumbDragCompleted, this, [this] {
        IsDragViewSlider = false;
        _apertureSlider->SetShadows(0, 0);
    });
    connect(_apertureSlider, &ApertureSelector::PointerMoved, this, [this] {
        if (IsDragViewSlider)
            _apertureSlider->SetShadows(_apertureSlider->RangeStart() * 2,
                                        (ApertureSelector::MAXIMUM - _apertureSlider->RangeEnd()) * 2);
    });

    // At least as wide as the row of figures, whose captions are longer in some languages.
    Frame().SetWindowWidth(std::max(760, Frame().minimumSizeHint().width()));
    Frame().SetWindowHeight(std::max(460, Frame().minimumSizeHint().height()));
    Frame().WindowSizeChange = true;
}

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
    QPointer<ProductionCockpitDialog> self(this);
    _project = std::move(project);
    _result = std::move(result);
    _aperture.reset();
    if (_result)
        _result->CreateCache();
    ShiftTime = 1.0;
    AssetScale = 1.0;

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
    if (const auto* status = statusSource(); status && !status->IsEmpty())
        widen(status->front().Time, status->back().Time);
    if (const auto* parts = partSource(); parts && !parts->IsEmpty())
        widen(parts->Times().front(), parts->Times().back());
    StartTime = first.value_or(0);
    EndTime = last.value_or(0);
    _startText->setText(timeText(StartTime));
    _endText->setText(timeText(EndTime));
    {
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
    const double start = StartTime + (EndTime - StartTime) * _apertureSlider->RangeStart() / maximum;
    const double end = _apertureSlider->RangeEnd() == maximum
                           ? EndTime
                           : StartTime + (EndTime - StartTime) * _apertureSlider->RangeEnd() / maximum;
    const ApertureSetting* aperture =
        _result->SetAperture(start, end, KneadRenderingResult::ApertureResolution_default);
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

QCoro::Task<> ProductionCockpitDialog::RollOut()
{
    QPointer<ProductionCockpitDialog> self(this);
    emit RollingOut();
    const std::shared_ptr<KneadRenderingResult> result = _result;
    if (result) {
        auto rolling = KneadRenderingResult::RollOutAsync(result);
        co_await Tasks::Guard(self, std::move(rolling));
    }
    // A newer result may have come meanwhile; its own roll-out draws it.
    if (result != _result)
        co_return;
    static const StatusRows NO_ROWS;
    const StatusRows& rows = result && result->ExtractedStatusLogs ? *result->ExtractedStatusLogs : NO_ROWS;
    _stationsText->setText(
        QString::fromStdString(CockpitSeries::MaxRateText(rows, &StatusRow::OperationRateOfStations)));
    _assetsText->setText(QString::fromStdString(CockpitSeries::MaxRateText(rows, &StatusRow::OperationRateOfAssets)));
    _maxStock->setText(QString::number(CockpitSeries::MaxStockCount(rows)));
    fitFigures();
    emit AnimationApertureChanged(GetApertureStartTime(), GetApertureEndTime());
    MakePlotModel();
    NeedSetTimeSlider = true;
    SetSelectedTime(_aperture ? _aperture->StartTime : StartTime);
    _rollOut->hide();
}

void ProductionCockpitDialog::MakePlotModel()
{
    _plot->clearGraphs();
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    static const StatusRows NO_ROWS;
    const StatusRows& rows = _result && _result->ExtractedStatusLogs ? *_result->ExtractedStatusLogs : NO_ROWS;
    QCPAxis* rates = _plot->yAxis;
    QCPAxis* production = _plot->yAxis2;
    QCPAxis* stock = _plot->axisRect()->axis(QCPAxis::atRight, 1);
    _plot->xAxis->setRange(a, b > a ? b : a + 1);
    rates->setRange(0, 100);
    const int lastCount = rows.empty() ? 0 : rows.back().Production.value_or(0);
    production->setRange(0, lastCount == 0 ? 1 : lastCount);
    if (!(b > a) || rows.empty()) {
        _plot->replot();
        return;
    }

    for (const CockpitSeries::Band& band : CockpitSeries::AddDataPoint_Buffer(rows, b, NowStationArgb)) {
        QCPGraph* lower = lineGraph(_plot, stock, QString(), Qt::transparent, 0, band.lower);
        lower->setPen(Qt::NoPen);
        QCPGraph* upper = lineGraph(_plot, stock, QString::fromStdString(band.title), Qt::transparent, 0, band.upper);
        upper->setPen(Qt::NoPen);
        upper->setBrush(QColor(band.r, band.g, band.b, band.a));
        upper->setChannelFillGraph(lower);
    }
    lineGraph(_plot, rates, QStringLiteral("Operation Rate of Stations"), STATIONS_COLOR, 1.0,
              CockpitSeries::AddDataPoint_OperationRate(rows, a, b, CockpitSeries::GetRateOfStations,
                                                        SMOOTHING_DIVISIONS, SMOOTHING_BUCKETS));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate Total of Stations"), STATIONS_COLOR, 2.0,
              CockpitSeries::AddDataPoint_OperationRateTotalOfStations(rows, a, b));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate of Assets"), ASSETS_COLOR, 1.0,
              CockpitSeries::AddDataPoint_OperationRate(rows, a, b, CockpitSeries::GetRateOfAssets, SMOOTHING_DIVISIONS,
                                                        SMOOTHING_BUCKETS));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate Total of Assets"), ASSETS_COLOR, 2.0,
              CockpitSeries::AddDataPoint_OperationRateTotalOfAssets(rows, a, b));
    lineGraph(_plot, production, PRODUCTION_TITLE, PRODUCTION_COLOR, 2.0,
              CockpitSeries::AddDataPoint_Production(rows, b));
    stock->rescale();
    _plot->replot();
}

void ProductionCockpitDialog::Model_TrackerChanged(QMouseEvent* event)
{
    // Only the production line tells its value.
    for (int i = 0; i < _plot->graphCount(); ++i) {
        QCPGraph* graph = _plot->graph(i);
        if (graph->name() != PRODUCTION_TITLE)
            continue;
        if (graph->selectTest(event->position(), false) < 6) {
            const double key = _plot->xAxis->pixelToCoord(event->position().x());
            const auto found = graph->data()->findBegin(key);
            if (found != graph->data()->constEnd()) {
                QToolTip::showText(event->globalPosition().toPoint(), QString::number(found->value, 'f', 0), _plot);
                return;
            }
        }
    }
    QToolTip::hideText();
}

void ProductionCockpitDialog::setSliderFor(double time)
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    const int value = b > a ? static_cast<int>(std::lround((time - a) / (b - a) * _timeSlider->maximum())) : 0;
    _movingSlider = true;
    _timeSlider->setValue(value);
    _movingSlider = false;
}

void ProductionCockpitDialog::SetSelectedTime(double time)
{
    _selectedTime = time;
    if (NeedSetTimeSlider) {
        setSliderFor(time);
        NeedSetTimeSlider = false;
    }
    _currentText->setText(timeText(time));
    placeRightShadow();
    SelectedSourceIndex_StatusLog = statusSource() ? StatusLogExtensions::SearchIndex(*statusSource(), time, true) : 0;
    SelectedSourceIndex_PartLog = partSource() ? PartLogExtension::SearchIndex(*partSource(), time, true) : 0;

    static const StatusRows NO_ROWS;
    const StatusRows& rows = _result && _result->ExtractedStatusLogs ? *_result->ExtractedStatusLogs : NO_ROWS;
    if (!rows.empty()) {
        const int index = StatusLogExtensions::SearchIndex(rows, time, true);
        const StatusRow& row = rows[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
        if (row.Production) {
            _outcome->setText(grouped(*row.Production));
            _velocityGauge->SetValue(0);
            _velocityGauge->SetValue(CockpitSeries::VelocityGauge(rows, index, MaxProductionVelocity));
        } else {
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
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if (QLayout* inner = (*box)->layout())
            inner->activate();
    layout()->activate();
}

void ProductionCockpitDialog::announceTimeChange()
{
    auto* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane || pane->isBusy())
        return;
    emit AnimationTimeChanged(_selectedTime, AssetScale);
}

double ProductionCockpitDialog::PlotRightShadowWidth() const
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    if (!(b > a))
        return 0;
    return std::max(0.0, timeWidth() * (b - _selectedTime) / (b - a));
}

double ProductionCockpitDialog::timeWidth() const
{
    return std::max(0, _plot->width() - 2 * LINE_ROOM);
}

void ProductionCockpitDialog::placeRightShadow()
{
    // The shadow begins where the selected time is drawn and takes in the room after the window's end as well.
    const double width = PlotRightShadowWidth();
    _plotRightShadow->setVisible(width > 0);
    const int left = static_cast<int>(std::lround(LINE_ROOM + timeWidth() - width));
    _plotRightShadow->setGeometry(left, 0, _plot->width() - left, _plot->height());
}

void ProductionCockpitDialog::resizeEvent(QResizeEvent* event)
{
    AbstractDialog::resizeEvent(event);
    placeRightShadow();
    const QMargins margins = layout()->contentsMargins();
    const int oneRow =
        _productionFigures->minimumSize().width() + _figures->spacing() + _rateFigures->minimumSize().width();
    const bool wrap = event->size().width() - margins.left() - margins.right() < oneRow;
    _figures->setDirection(wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The second row takes room from the chart; a cockpit too low for it grows as far as its pane allows.
    const QWidget* pane = Frame().parentWidget();
    layout()->invalidate();
    const int needed = layout()->minimumSize().height() - event->size().height();
    if (wrap && pane && needed > 0 && Frame().height() < pane->height()) {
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
    SetSelectedTime(std::min(_selectedTime + ShiftTime, GetApertureEndTime()));
}

void ProductionCockpitDialog::Button_PreviousTime_Click()
{
    NeedSetTimeSlider = true;
    SetSelectedTime(std::max(_selectedTime - ShiftTime, GetApertureStartTime()));
}

namespace {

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
    const int other = index + direction;
    if (index < 0 || other < 0 || other >= log->Count())
        return std::nullopt;
    const double time = timeAt(*log, other);
    if (direction > 0 ? time > end : time < start)
        return std::nullopt;
    return time;
}

} // namespace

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
    if (!ok || !std::isfinite(scale))
        scale = 1.0;
    AssetScale = scale;
    _scale->setText(QLocale().toString(scale, 'g', QLocale::FloatingPointShortest));
    announceTimeChange();
}

} // namespace quorvik::app
