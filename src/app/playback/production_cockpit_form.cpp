#include "app/playback/production_cockpit_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/playback/cockpit_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>

namespace quorvik::app {

namespace {

// Glyphs of the icon font for the playback buttons.
constexpr auto GLYPH_SKIP_PREVIOUS = static_cast<Icon>(0xe045);
constexpr auto GLYPH_FAST_REWIND = static_cast<Icon>(0xe020);
constexpr auto GLYPH_BEFORE = static_cast<Icon>(0xe408);
constexpr auto GLYPH_NEXT = static_cast<Icon>(0xe409);
constexpr auto GLYPH_FAST_FORWARD = static_cast<Icon>(0xe01f);
constexpr auto GLYPH_SKIP_NEXT = static_cast<Icon>(0xe044);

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

} // namespace

void ProductionCockpitDialog::buildForm()
{
    // A pane lower or narrower than the form leaves the cockpit smaller than it: the form scrolls then, so that each
    // figure can still be brought into sight.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _form = new QWidget(_scroll);
    auto* layout = new QVBoxLayout(_form);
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
    _scroll->setWidget(_form);
    outer->addWidget(_scroll);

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

    // At least as wide as the row of figures, whose captions are longer in some languages, and as high as the form,
    // where the pane has room for it.
    _scroll->setMinimumSize(_form->minimumSizeHint());
    const QSize whole = Frame().minimumSizeHint();
    _scroll->setMinimumSize(0, 0);
    Frame().SetWindowWidth(std::max(760, whole.width()));
    Frame().SetWindowHeight(std::max(460, whole.height()));
    Frame().WindowSizeChange = true;
}

} // namespace quorvik::app
