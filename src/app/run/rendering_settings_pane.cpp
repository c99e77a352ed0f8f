/*
 * Builds the form for the run parameters and keeps a shared RenderingParameters object in step
 * with what the user types. Edits of the four interval fields go through intervalEdited to
 * AllCheck2, which stores the four values together or not at all, while the seed is checked and
 * stored alone. Filling the form from the object runs the other way and must not trigger the edit
 * handlers. The edit handlers record their outcome in the Res flags and emit ParameterUpdated, and
 * some also disable the Execute button of the enclosing page.
 */
#include "app/run/rendering_settings_pane.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/conditions/rendering_condition.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

// The counterpart of parsed: no value becomes an empty text, which parsed turns back into no
// value.
QString numberText(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}

/// An empty text stands for none; any other must be a 32-bit integer, read as the boxes read it (a sign and group
/// separators allowed), so that a text its box accepts always has its value.
std::optional<std::optional<int>> parsed(const QString& text)
{
    // The outer optional tells whether the text is acceptable, the inner one whether it holds a
    // number. Returning std::optional<int>() instead of std::nullopt fills the outer one, so a
    // blank text is accepted as "none", whereas "x" leaves the outer one empty and "12" gives 12.
    if (text.isEmpty())
        return std::optional<int>();
    const std::optional<int> value = ParseLocaleInt(text);
    if (!value)
        return std::nullopt;
    return std::optional<int>(*value);
}

ExTextBoxControl* secondsBox(const char* name, ValidationType validation)
{
    auto* box = new ExTextBoxControl;
    box->setObjectName(QString::fromLatin1(name));
    box->SetValidation(validation);
    // A blank box is a legal entry here, since parsed reads it as no value; Auto relies on this
    // when it empties the seed.
    box->SetBlankAllowed(true);
    box->SetTextAlignment(Qt::AlignRight);
    // Wide enough for a seed of ten digits, whatever the font: the frame and the text's margins come on top.
    ExTextBox* edit = box->TextBox();
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 2 * Spacing::LARGE);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// The switch starts checked, in line with the defaults of RenderingSwitches, so an untouched pane
// leaves stocks, buffers and assignments in the run.
QCheckBox* modeSwitch(const char* name, const char* textId, const char* toolTipId)
{
    auto* toggle = new QCheckBox(Texts::Get(textId));
    toggle->setObjectName(QString::fromLatin1(name));
    toggle->setToolTip(Texts::Get(toolTipId));
    toggle->setChecked(true);
    return toggle;
}

} // namespace

// The widgets are created without a parent; the layout installed on the pane adopts them, so Qt
// deletes them with the pane and the raw pointers need no cleanup.
RenderingSettingsPane::RenderingSettingsPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsPane"));
    _period = secondsBox("Setting_Period", ValidationType::PositiveInteger);
    // The seed gets a different validation from the interval boxes, because parsed sets no lower
    // bound for it and a negative number is a usable seed.
    _seed = secondsBox("Setting_DispersionPattern", ValidationType::Integer);
    _auto = new QCheckBox(Texts::Get("RenderingSettingsPane__Auto"));
    _auto->setObjectName(QStringLiteral("Setting_DispersionPatternAuto"));
    _auto->setToolTip(Texts::Get("RenderingSettingsPane__AutoToolTip"));
    _startTime = secondsBox("Setting_StartTime", ValidationType::PositiveInteger);
    _sampling = secondsBox("Setting_Sampling", ValidationType::PositiveInteger);
    _dataInterval = secondsBox("Setting_DataInterval", ValidationType::PositiveInteger);
    _initial = modeSwitch("RenderingMode_Initial", "RenderingSettingsPane__ModeInitial",
                          "RenderingSettingsPane__ModeInitialToolTip");
    _buffer = modeSwitch("RenderingMode_Buffer", "RenderingSettingsPane__ModeBuffer",
                         "RenderingSettingsPane__ModeBufferToolTip");
    _agent = modeSwitch("RenderingMode_Agent", "RenderingSettingsPane__ModeAgent",
                        "RenderingSettingsPane__ModeAgentToolTip");
    _firstLot = modeSwitch("RenderingMode_FirstLot", "RenderingSettingsPane__ModeFirstLot",
                           "RenderingSettingsPane__ModeFirstLotToolTip");
    // The initial stocks are always kept: the switch exists for the run page but is never shown.
    _initial->hide();

    auto* title = new QLabel(Texts::Get("RenderingSettingsPane__Title"));
    title->setProperty("heading", true);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(Spacing::LARGE);
    form->setVerticalSpacing(Spacing::SMALL);
    form->addRow(Texts::Get("RenderingSettingsPane__Period"), _period);
    form->addRow(Texts::Get("RenderingSettingsPane__DispersionPattern"), _seed);
    // Auto stands under the seed it replaces, so that the labels keep their room in a narrow pane.
    _auto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->addRow(QString(), _auto);
    form->addRow(Texts::Get("RenderingSettingsPane__StartTime"), _startTime);
    form->addRow(Texts::Get("RenderingSettingsPane__Sampling"), _sampling);
    form->addRow(Texts::Get("RenderingSettingsPane__DataInterval"), _dataInterval);

    auto* layout = new QVBoxLayout(this);
    // The page keeps the pane off its plans and off the window's edge.
    layout->setContentsMargins(0, Spacing::MEDIUM, 0, Spacing::MEDIUM);
    layout->setSpacing(Spacing::MEDIUM);
    layout->addWidget(title);
    layout->addLayout(form);
    // The hidden first switch is added as well so that the pane owns it. An explicit hide()
    // outlasts the showing of the parent, and the layout gives a hidden widget no room. No toggle
    // signal of these four is connected here; their states are read through the getters.
    for (QCheckBox* toggle : {_initial, _buffer, _agent, _firstLot})
        layout->addWidget(toggle);
    layout->addStretch(1);

    connect(_period, &ExTextBoxControl::TextEdited, this, &RenderingSettingsPane::Setting_Period_TextChanged);
    connect(_startTime, &ExTextBoxControl::TextEdited, this, &RenderingSettingsPane::Setting_StartTime_TextChanged);
    connect(_sampling, &ExTextBoxControl::TextEdited, this, &RenderingSettingsPane::Setting_Sampling_TextChanged);
    connect(_dataInterval, &ExTextBoxControl::TextEdited, this,
            &RenderingSettingsPane::Setting_DataInterval_TextChanged);
    connect(_seed, &ExTextBoxControl::TextEdited, this, &RenderingSettingsPane::Setting_DispersionPattern_TextChanged);
    // The toggled signal also fires when code changes the check mark, which is why
    // SetMyRenderingParameters blocks it while filling the form.
    connect(_auto, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Setting_DispersionPatternAuto_Checked();
        else
            Setting_DispersionPatternAuto_Unchecked();
    });
}

// The pane keeps a reference to the object, and later valid edits write straight into it. With a
// null reference the form shows the values of a default-constructed object, and edits are still
// checked but stored nowhere.
void RenderingSettingsPane::SetMyRenderingParameters(Ref<models::RenderingParameters> parameters)
{
    _parameters = std::move(parameters);
    const models::RenderingParameters empty;
    const models::RenderingParameters& shown = _parameters ? *_parameters : empty;
    const std::pair<ExTextBoxControl*, std::optional<int>> fields[] = {{_period, shown.Period},
                                                                       {_seed, shown.Seed},
                                                                       {_startTime, shown.StartTime},
                                                                       {_sampling, shown.Sampling},
                                                                       {_dataInterval, shown.DataInterval}};
    // Filling the fields is no edit: nothing is stored and no field is checked against the others.
    for (const auto& [box, value] : fields) {
        box->SetText(numberText(value));
        box->SetOriginText(numberText(value));
    }
    // Without the blocker, setChecked could run the Auto handlers, which write to the seed:
    // opening a project would then count as an edit. As the handlers stay silent, the next lines
    // must set the enabled state of the seed box themselves.
    const QSignalBlocker blocker(_auto);
    _auto->setChecked(!shown.Seed);
    _seed->setEnabled(shown.Seed.has_value());
}

bool RenderingSettingsPane::RenderingMode_InitialOn() const
{
    return _initial->isChecked();
}
void RenderingSettingsPane::SetRenderingMode_InitialOn(bool on)
{
    _initial->setChecked(on);
}
bool RenderingSettingsPane::RenderingMode_BufferOn() const
{
    return _buffer->isChecked();
}
void RenderingSettingsPane::SetRenderingMode_BufferOn(bool on)
{
    _buffer->setChecked(on);
}
bool RenderingSettingsPane::RenderingMode_AgentOn() const
{
    return _agent->isChecked();
}
void RenderingSettingsPane::SetRenderingMode_AgentOn(bool on)
{
    _agent->setChecked(on);
}
bool RenderingSettingsPane::RenderingMode_FirstLotOn() const
{
    return _firstLot->isChecked();
}
void RenderingSettingsPane::SetRenderingMode_FirstLotOn(bool on)
{
    _firstLot->setChecked(on);
}

// Maps a Field to its box; result does the same for the Res flags, so a new interval field needs a
// case in both. The seed has no Field because it is checked apart from the intervals.
ExTextBoxControl* RenderingSettingsPane::intervalBox(Field field) const
{
    switch (field) {
    case Field::Period:
        return _period;
    case Field::StartTime:
        return _startTime;
    case Field::Sampling:
        return _sampling;
    case Field::DataInterval:
        return _dataInterval;
    }
    return _period;
}

// Returns a reference, so callers assign the outcome straight to the public flag.
bool& RenderingSettingsPane::result(Field field)
{
    switch (field) {
    case Field::Period:
        return ResPeriod;
    case Field::StartTime:
        return ResStartTime;
    case Field::Sampling:
        return ResSampling;
    case Field::DataInterval:
        return ResDataInterval;
    }
    return ResPeriod;
}

// Works in three passes: clear the old marks, check the four texts, then store. A text passed in
// takes precedence over the content of its box. Start time may be 0, the others must be at least
// 1, and a blank passes as none. With period "60" and sampling "0", sampling is marked, the result
// is false and the new period is not stored either.
bool RenderingSettingsPane::AllCheck2(const std::optional<QString>& period, const std::optional<QString>& startTime,
                                      const std::optional<QString>& sampling,
                                      const std::optional<QString>& dataInterval)
{
    struct Entry
    {
        Field field;
        QString text;
        int lowest;
        std::optional<int> value;
    };
    Entry entries[] = {
        {Field::StartTime, startTime.value_or(_startTime->LiveText()), 0, {}},
        {Field::Period, period.value_or(_period->LiveText()), 1, {}},
        {Field::Sampling, sampling.value_or(_sampling->LiveText()), 1, {}},
        {Field::DataInterval, dataInterval.value_or(_dataInterval->LiveText()), 1, {}},
    };
    // The checking loop below only sets marks to false, so a field that was wrong last time and is
    // right now would stay pink without this reset.
    for (Entry& entry : entries) {
        intervalBox(entry.field)->SetVerified(true);
        result(entry.field) = true;
    }
    bool failed = false;
    for (Entry& entry : entries) {
        const std::optional<std::optional<int>> value = parsed(entry.text);
        // A text that is no number stays an error of its own field, whichever field was edited.
        if (!value || (*value && **value < entry.lowest)) {
            intervalBox(entry.field)->SetVerified(false);
            result(entry.field) = false;
            failed = true;
            // The loop goes on after a failure so that every wrong field gets its mark in the same
            // pass.
            continue;
        }
        entry.value = *value;
    }
    // False can also mean that there is no object to write to, even though the four texts are
    // right and their flags are true.
    if (failed || !_parameters)
        return false;
    // The indexes follow the order of the entries array above, start time first; reordering one
    // without the other would store values under the wrong parameter.
    _parameters->StartTime = entries[0].value;
    _parameters->Period = entries[1].value;
    _parameters->Sampling = entries[2].value;
    _parameters->DataInterval = entries[3].value;
    return true;
}

// Common path of the four interval handlers. The joint check would set the box back to verified,
// so it is skipped for a box that is already marked wrong; then just the flag turns false and the
// object keeps its earlier values.
void RenderingSettingsPane::intervalEdited(Field field, const QString& text)
{
    ExTextBoxControl* box = intervalBox(field);
    if (box->Verified())
        AllCheck2(field == Field::Period ? std::optional(text) : std::nullopt,
                  field == Field::StartTime ? std::optional(text) : std::nullopt,
                  field == Field::Sampling ? std::optional(text) : std::nullopt,
                  field == Field::DataInterval ? std::optional(text) : std::nullopt);
    else
        result(field) = false;
    // Runs after valid and invalid edits alike, so a changed interval leaves Execute disabled
    // until something else enables it. Outside a ProductionRenderingPage this step is skipped.
    if (auto* page = QVKServiceEx::GetParent<ProductionRenderingPage>(this))
        page->DisableExecuteButton();
    emit ParameterUpdated();
}

void RenderingSettingsPane::Setting_Period_TextChanged(const QString& text)
{
    intervalEdited(Field::Period, text);
}

void RenderingSettingsPane::Setting_StartTime_TextChanged(const QString& text)
{
    intervalEdited(Field::StartTime, text);
}

void RenderingSettingsPane::Setting_Sampling_TextChanged(const QString& text)
{
    intervalEdited(Field::Sampling, text);
}

void RenderingSettingsPane::Setting_DataInterval_TextChanged(const QString& text)
{
    intervalEdited(Field::DataInterval, text);
}

// Unlike an interval, the seed depends on no other field, so it is stored at once. A blank text
// stores no seed, the state that the form shows as Auto.
void RenderingSettingsPane::Setting_DispersionPattern_TextChanged(const QString& text)
{
    const std::optional<std::optional<int>> seed = parsed(text);
    if (!_seed->Verified() || !seed) {
        ResDispersionPattern = false;
        // Another pattern needs no new check, but a refused one would leave the run to the pattern held before.
        if (auto* page = QVKServiceEx::GetParent<ProductionRenderingPage>(this))
            page->DisableExecuteButton();
        emit ParameterUpdated();
        return;
    }
    if (_parameters)
        _parameters->Seed = *seed;
    ResDispersionPattern = true;
    emit ParameterUpdated();
}

// Filling the box by code is not an edit, so the handler is called by hand to clear the stored
// seed and announce the change.
void RenderingSettingsPane::Setting_DispersionPatternAuto_Checked()
{
    _seed->setEnabled(false);
    _seed->SetText({});
    Setting_DispersionPattern_TextChanged({});
}

// Without a kept seed the box just opens, still empty: the parameters stay as they are and
// ParameterUpdated is not emitted until the user types. Otherwise the kept seed is shown and
// stored as if typed.
void RenderingSettingsPane::Setting_DispersionPatternAuto_Unchecked()
{
    _seed->setEnabled(true);
    if (!_previousDispersionPattern)
        return;
    const QString text = QString::number(*_previousDispersionPattern);
    _seed->SetText(text);
    Setting_DispersionPattern_TextChanged(text);
}

} // namespace quorvik::app
