/*
 * Edits one process through a form and two part grids. Show points the pane at a process and fills
 * the fields; from then on each edit handler writes its field straight to that process, provided
 * the box has verified the text, so there is no separate save step. The text handlers end in
 * OnParameterUpdated, which tells listeners and redraws the process's element. CloseWindow hides
 * the frame only once the fields and the grid rows are verified.
 */
#include "app/process/attributes/process_attribute_pane.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/process/process_element.h"
#include "base/number_text.h"
#include "engine/convert/processes/frequency_text.h"
#include "models/document/document.h"

#include "app/controls/data_grid.h"
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

constexpr int PANE_WIDTH = 520;
constexpr int GRID_HEIGHT = 200;

// Only a missing name turns into a dash; a name that is present but empty stays empty.
QString titlePart(const models::OptionalText& name)
{
    return name ? QString::fromStdString(*name) : QStringLiteral("-");
}

// Text and origin text get the same value, so that the box's origin belongs to the process now
// shown and not to the one shown before.
void fill(ExTextBoxControl& box, const QString& text)
{
    box.SetText(text);
    box.SetOriginText(text);
    box.SetFirstSet(true);
    box.SetDefaultColor();
}

} // namespace

ProcessAttributePane::ProcessAttributePane(QWidget* pane) : FloatingDialogBase(pane)
{
    setObjectName(QStringLiteral("MyProcessAtteibutePane"));
    Frame().setObjectName(QStringLiteral("DialogFloatingContent_Process"));
    // The callback goes through CloseWindow instead of hiding the frame directly, so that an entry
    // not yet verified can keep the pane open.
    SetUpFrame({}, [this] { CloseWindow(); });
    Frame().SetTitleBarTextName(Texts::Get("ProcessAttributePane__Title"));
    LocalInMessage = Texts::Get("ProcessAttributePane__Process_InputGrid_LocalIn");
    LocalOutMessage = Texts::Get("ProcessAttributePane__Process_OutputGrid_LocalOut");
    FinalProductionMessage = Texts::Get("ProcessAttributePane__Process_OutputGrid_FinalProduction");
    buildForm();
}

ProcessAttributePane::~ProcessAttributePane() = default;

void ProcessAttributePane::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    auto* form = new QFormLayout();
    form->setHorizontalSpacing(Spacing::LARGE);
    form->setVerticalSpacing(Spacing::SMALL);
    const auto addBox = [&](const char* name, const char* label, ValidationType validation, bool blankAllowed) {
        auto* box = new ExTextBoxControl(this);
        box->setObjectName(QString::fromLatin1(name));
        box->SetValidation(validation);
        box->SetBlankAllowed(blankAllowed);
        // Leaving a field that holds a refused text shows again what the process holds, which is what a run takes.
        box->SetRefusedOnLeave(RefusedOnLeave::GiveBack);
        form->addRow(Texts::Get(label), box);
        return box;
    };
    Process_Name = addBox("Process_Name", "ProcessAttributePane__Name", ValidationType::None, false);
    Process_Worktime =
        addBox("Process_Worktime", "ProcessAttributePane__Worktime", ValidationType::PositiveDecimal, false);
    Process_Setup = addBox("Process_Setup", "ProcessAttributePane__Setup", ValidationType::PositiveDecimal, false);
    // The one box that may be blank: Process_Frequency_TextChanged stores an empty text as a
    // missing frequency.
    Process_Frequency = addBox("Process_Frequency", "ProcessAttributePane__Frequency", ValidationType::None, true);
    // The check asks whether ReadFrequency could read the whole text. Its parsed result is
    // dropped, since the process keeps the frequency as text.
    Process_Frequency->SetCheck(
        [](const QString& text) { return engine::convert::ReadFrequency(text.toStdString()).AllRead; },
        Texts::Get("ProcessAttributePane__FrequencyExpects"));
    Process_Final = new QCheckBox(Texts::Get("ProcessAttributePane__Final"), this);
    Process_Final->setObjectName(QStringLiteral("Process_Final"));
    form->addRow(QString(), Process_Final);
    layout->addLayout(form);

    const auto addGrid = [&](const char* title, bool output) {
        auto* label = new QLabel(Texts::Get(title), this);
        label->setProperty("role", QStringLiteral("heading"));
        layout->addWidget(label);
        auto* grid = buildGrid(output);
        grid->setMinimumHeight(GRID_HEIGHT);
        // Both grids have the same stretch and the form has none, so spare height is shared
        // between the grids; GRID_HEIGHT is only their lower limit.
        layout->addWidget(grid, 1);
        return grid;
    };
    Process_InputGrid = addGrid("ProcessAttributePane__Inputs", false);
    Process_OutputGrid = addGrid("ProcessAttributePane__Outputs", true);
    setMinimumWidth(PANE_WIDTH);

    connect(Process_Name, &ExTextBoxControl::TextEdited, this, [this] { Process_Name_TextChanged(); });
    connect(Process_Worktime, &ExTextBoxControl::TextEdited, this, [this] { Process_Worktime_TextChanged(); });
    connect(Process_Setup, &ExTextBoxControl::TextEdited, this, [this] { Process_SetupWorkTime_TextChanged(); });
    connect(Process_Frequency, &ExTextBoxControl::TextEdited, this, [this] { Process_Frequency_TextChanged(); });
    // QCheckBox emits clicked for the user's action but not for setChecked, so filling the box in
    // Show does not write back to the process.
    connect(Process_Final, &QCheckBox::clicked, this, [this] { Process_Final_Changed(); });
    Process_Name->TextBox()->installEventFilter(this);
}

// The targets are replaced before the null test. With a null production or process the title,
// fields and grids are left as they were, and with a null process the edit handlers store nothing.
void ProcessAttributePane::Show(Ptr<models::ProductionProcess> production, Ptr<models::Process> process,
                                ProcessElement* element)
{
    MyProduction = production;
    MyProcess = process;
    MyProcessElement = element;
    if (!MyProduction || !MyProcess)
        return;

    // A production named A with an unnamed process gives "A.-".
    const QString title = titlePart(MyProduction->Name()) + QLatin1Char('.') + titlePart(MyProcess->Name());
    Frame().SetTitleBarTextName(Texts::Get("ProcessAttributePane__Title") + QLatin1Char(' ') + title);
    Frame().TitlebarTextReloard();

    fill(*Process_Name, QString::fromStdString(MyProcess->Name().value_or(std::string())));
    fill(*Process_Worktime, QString::fromStdString(RoundTripText(MyProcess->Worktime())));
    fill(*Process_Setup, QString::fromStdString(RoundTripText(MyProcess->Setup())));
    fill(*Process_Frequency, QString::fromStdString(MyProcess->Frequency().value_or(std::string())));
    Process_Final->setChecked(MyProcess->IsFinal());

    DrawInputParts();
    DrawOutputParts();
}

bool ProcessAttributePane::CheckAllVerified() const
{
    // Without both part lists the pane counts as verified, whatever the fields hold. The test also
    // guards the dereferences of the two optional lists below.
    if (!InputParts || !OutputParts)
        return true;
    for (const ExTextBoxControl* box : {Process_Name, Process_Worktime, Process_Setup, Process_Frequency})
        if (!box->Verified())
            return false;
    // The loop runs over pointers to the two lists, so neither is copied. One unverified id, name
    // or quantity in either grid is enough to fail.
    for (const Groups* groups : {&*InputParts, &*OutputParts})
        for (const auto& group : *groups)
            for (const auto& row : group->Items)
                if (!row->IdVerified || !row->NameVerified || !row->QuantityVerified)
                    return false;
    return true;
}

// The focus has to move before the check, so that CheckAllVerified also judges the text of a cell
// still being edited. When the check fails the frame simply stays open.
void ProcessAttributePane::CloseWindow()
{
    // A cell still being edited hands its text on first, as leaving it would.
    for (const ExDataGridTemplateControl* grid : {Process_InputGrid, Process_OutputGrid})
        if (const QWidget* focus = QApplication::focusWidget(); focus && grid->View()->isAncestorOf(focus))
            grid->View()->setFocus(Qt::OtherFocusReason);
    // Only the frame hides: the pane stays visible inside it, so that the next process it shows is drawn.
    if (CheckAllVerified())
        Frame().hide();
}

// The text handlers call this on every edit, also when the text was not stored, so a listener must
// not take the signal as proof of a changed value. Show may be given no element, and then only the
// signal goes out.
void ProcessAttributePane::OnParameterUpdated()
{
    Q_EMIT ParameterUpdated();
    if (MyProcessElement)
        MyProcessElement->Redraw();
}

void ProcessAttributePane::Process_Name_TextChanged()
{
    // The process keeps its name while the box holds a blank one.
    const QString text = Process_Name->LiveText();
    // Trimming serves the test alone: a name typed as " A " is stored with its spaces, while one
    // of spaces only is not stored.
    if (MyProcess && Process_Name->Verified() && !text.trimmed().isEmpty())
        MyProcess->SetName(text.toStdString());
    OnParameterUpdated();
}

void ProcessAttributePane::Process_Worktime_TextChanged()
{
    // A text that is not verified leaves the worktime as it was. The 0 applies only to a verified
    // text that TryParseDouble cannot turn into a number.
    if (MyProcess && Process_Worktime->Verified())
        MyProcess->SetWorktime(TryParseDouble(Process_Worktime->LiveText().toStdString()).value_or(0));
    OnParameterUpdated();
}

void ProcessAttributePane::Process_SetupWorkTime_TextChanged()
{
    // The setup time follows the same rule as the worktime: refused text changes nothing, and
    // verified text without a readable number becomes 0.
    if (MyProcess && Process_Setup->Verified())
        MyProcess->SetSetup(TryParseDouble(Process_Setup->LiveText().toStdString()).value_or(0));
    OnParameterUpdated();
}

void ProcessAttributePane::Process_Frequency_TextChanged()
{
    if (MyProcess && Process_Frequency->Verified()) {
        const QString text = Process_Frequency->LiveText();
        // Clearing the box removes the frequency instead of storing an empty string. Other text is
        // stored as typed, without trimming.
        MyProcess->SetFrequency(text.isEmpty() ? models::OptionalText() : models::OptionalText(text.toStdString()));
    }
    OnParameterUpdated();
}

void ProcessAttributePane::Process_Final_Changed()
{
    if (!MyProcess)
        return;
    // The flag is stored before the outputs are drawn again, so that DrawOutputParts works on a
    // process that already has the new value.
    MyProcess->SetIsFinal(Process_Final->isChecked());
    DrawOutputParts();
}

} // namespace quorvik::app
