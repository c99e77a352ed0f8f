/*
 * Builds the preset dialog's widgets, hosts it once per pane, decides which buttons are enabled,
 * and opens grid dialogs for the ticked nodes. A click on Open reads the chosen preset and the
 * ticks, then either brings back a grid dialog already open for that preset or ends in
 * CreateBulkSettingsWindow. That method records the new dialog in State under a fresh number and
 * asks the pane to show it under the same number. The pane and State are thus linked by number
 * alone, and gridDialog turns such a number back into the dialog. Whatever changes the preset, the
 * ticks or the open dialogs has to refresh the buttons and the tree afterwards, since the Control
 * methods compute their answer only when called.
 */
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"

#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/engine/data_importer.h"
#include "app/bulk/engine/preset_item.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

namespace {

constexpr int PRESET_DIALOG_WIDTH = 640;
constexpr int PRESET_DIALOG_HEIGHT = 520;
// Gap to the pane's top and right edges. A frame 640 wide in a pane 1000 wide goes to x = 1000 -
// 640 - 24 = 336; in a pane 600 wide the sum is -64 and is raised to 0, so the left edge stays
// visible.
constexpr int PRESET_MARGIN = 24;

QPushButton* presetButton(const char* textId, const char* tipId, QWidget* parent)
{
    auto* button = new QPushButton(Texts::Get(textId), parent);
    button->setToolTip(Texts::Get(tipId));
    return button;
}

} // namespace

// Only widgets and connections are made here. State is not bound to a pane yet, so the tree stays
// empty until Show runs after the binding.
BulkSettingPresetDialog::BulkSettingPresetDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    setObjectName(QStringLiteral("BulkSettingPresetDialog"));
    SetUpFrame({.titleId = QStringLiteral("BulkSettingPresetDialog__Title"), .resizable = true},
               [this] { CloseWindow(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    outer->setSpacing(Spacing::MEDIUM);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* treeSide = new QWidget(split);
    auto* treeLayout = new QVBoxLayout(treeSide);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(new QLabel(Texts::Get("BulkSettingPresetDialog__ProjectTree"), treeSide));
    ProjectTreeView = new QTreeWidget(treeSide);
    ProjectTreeView->setObjectName(QStringLiteral("ProjectTreeView"));
    ProjectTreeView->setHeaderHidden(true);
    // Lets the view measure one row instead of all of them, which holds only while every row has
    // the same height.
    ProjectTreeView->setUniformRowHeights(true);
    treeLayout->addWidget(ProjectTreeView, 1);

    auto* presetSide = new QWidget(split);
    auto* presetLayout = new QVBoxLayout(presetSide);
    presetLayout->setContentsMargins(0, 0, 0, 0);
    presetLayout->addWidget(new QLabel(Texts::Get("BulkSettingPresetDialog__Presets"), presetSide));
    PresetListView = new QListWidget(presetSide);
    PresetListView->setObjectName(QStringLiteral("PresetListView"));
    PresetListView->setToolTip(Texts::Get("BulkSettingPresetDialog__PresetsTip"));
    presetLayout->addWidget(PresetListView, 1);
    auto* presetButtons = new QHBoxLayout;
    OverwriteButton =
        presetButton("BulkSettingPresetDialog__Overwrite", "BulkSettingPresetDialog__OverwriteTip", presetSide);
    OverwriteButton->setObjectName(QStringLiteral("OverwriteButton"));
    SaveAsButton = presetButton("BulkSettingPresetDialog__SaveAs", "BulkSettingPresetDialog__SaveAsTip", presetSide);
    SaveAsButton->setObjectName(QStringLiteral("SaveAsButton"));
    DeleteButton = presetButton("BulkSettingPresetDialog__Delete", "BulkSettingPresetDialog__DeleteTip", presetSide);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    for (QPushButton* button : {OverwriteButton, SaveAsButton, DeleteButton})
        presetButtons->addWidget(button);
    presetLayout->addLayout(presetButtons);
    // Extra width is shared about three to two, so 100 more pixels give the tree some 60 and the
    // presets some 40.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    ImportButton = presetButton("BulkSettingPresetDialog__Import", "BulkSettingPresetDialog__ImportTip", this);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    OpenButton = presetButton("BulkSettingPresetDialog__Open", "BulkSettingPresetDialog__OpenTip", this);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    bottom->addWidget(ImportButton);
    bottom->addWidget(OpenButton);
    outer->addLayout(bottom);

    connect(OverwriteButton, &QPushButton::clicked, this, [this] { OverwriteButton_Click(); });
    connect(SaveAsButton, &QPushButton::clicked, this, [this] { SaveAsButton_Click(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButton_Click(); });
    // The handler is a coroutine that waits for message boxes, so it is handed to Tasks instead of
    // being called plainly like the other buttons.
    connect(ImportButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, ImportButton_Click()); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenButton_Click(); });
    // A row number is also the index into _presetItems, because fillPresetList fills both in one
    // order. The range check keeps a row without a preset from being looked up.
    connect(PresetListView, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = PresetListView->row(item);
        if (row >= 0 && row < _presetItems.Count())
            PresetListView_Tapped(_presetItems[row]);
    });
    connect(PresetListView, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = PresetListView->row(item);
        if (row >= 0 && row < _presetItems.Count())
            Tasks::Spawn(this, PresetListView_DoubleTapped(_presetItems[row]));
    });
    // Qt emits itemChanged for changes made by code as well as for those made by the user.
    connect(ProjectTreeView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { ProjectTreeView_Tapped(item); });

    Frame().resize(PRESET_DIALOG_WIDTH, PRESET_DIALOG_HEIGHT);
}

BulkSettingPresetDialog::~BulkSettingPresetDialog() = default;

BulkSettingPresetDialog* BulkSettingPresetDialog::Of(const ProjectPane& pane)
{
    // Both casts answer null for a null or foreign object, so a pane that hosts no such dialog
    // gives null here.
    const auto* frame = qobject_cast<DialogFloatingContent*>(pane.Hosted(QStringLiteral("MyBulkSettingPreset")));
    return frame ? qobject_cast<BulkSettingPresetDialog*>(frame->Content()) : nullptr;
}

BulkSettingPresetDialog& BulkSettingPresetDialog::CreateBulkSettingPresetDialog(ProjectPane& pane)
{
    if (BulkSettingPresetDialog* existing = Of(pane))
        return *existing;
    auto* dialog = new BulkSettingPresetDialog(&pane);
    pane.HostDialog(&dialog->Frame(), QStringLiteral("MyBulkSettingPreset"), DialogKind::Floating);
    // At the right of the pane, where the grid dialogs, which open at the left, leave it free.
    dialog->Frame().move(std::max(0, pane.width() - dialog->Frame().width() - PRESET_MARGIN), PRESET_MARGIN);
    // The dialog floats over the pane's other content, so it is given its place in the stacking
    // order once it is hosted.
    pane.SetAddZIndex(&dialog->Frame());
    // Bound before the tree is built, so that the presets kept in the project are read with it.
    dialog->State.InitializeProjectPane(pane);
    dialog->Show();
    return *dialog;
}

void BulkSettingPresetDialog::Show()
{
    // The root node in State marks the tree as built, so later calls only refresh what is enabled.
    if (!State.RootNode())
        InitializeTreeView();
    ControlButton();
    ControlProjectTreeView();
}

void BulkSettingPresetDialog::CloseWindow()
{
    // Does nothing when the dialog has no ProjectPane above it.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBulkSettingPreset();
}

// Buttons

void BulkSettingPresetDialog::ControlButton()
{
    // Each of these reads the selection and State for itself, so their order does not matter. The
    // tree is not among them; callers refresh it separately.
    ControlOverwriteButton();
    ControlSaveAsButton();
    ControlDeleteButton();
    ControlImportButton();
    ControlOpenButton();
}

void BulkSettingPresetDialog::ControlOverwriteButton()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    // The null test must come first, as the rest reads the preset. A user preset that is not open
    // but has no changed ticks still leaves the button off, as there is nothing to store.
    OverwriteButton->setEnabled(preset && !preset->IsOpened() && !preset->IsDefault && preset->IsCnanged());
}

void BulkSettingPresetDialog::ControlSaveAsButton()
{
    // Default and opened presets qualify too, because saving under a new name leaves their stored
    // selection alone.
    SaveAsButton->setEnabled(bool(SelectedPreset()));
}

void BulkSettingPresetDialog::ControlDeleteButton()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    DeleteButton->setEnabled(preset && !preset->IsOpened() && !preset->IsDefault);
}

void BulkSettingPresetDialog::ControlImportButton()
{
    // One dialog is enough to block a new import: with three open and a single one in a writing
    // mode other than None, the button is off.
    const bool busy = std::ranges::any_of(State.BulksettingStateDic(), [](const auto& entry) {
        return entry.second->DialogKind == DialogKinds::Importing || entry.second->DialogMode != WritingModes::None;
    });
    ImportButton->setEnabled(SelectedPreset() && !busy);
}

void BulkSettingPresetDialog::ControlOpenButton()
{
    // Nodes must be ticked as well as a preset chosen, since a grid dialog is built from its
    // nodes.
    OpenButton->setEnabled(SelectedPreset() && !_tree.SelectedNodes().IsEmpty());
}

void BulkSettingPresetDialog::ControlProjectTreeView()
{
    ProjectTreeView->setEnabled(bool(SelectedPreset()));
}

// Opening grid dialogs

BulkSettingDialog* BulkSettingPresetDialog::gridDialog(int index) const
{
    // Answers null when there is no pane, no frame under the number, or other content in the
    // frame, so callers must test the result.
    const ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    const auto* frame =
        pane ? qobject_cast<DialogFloatingContent*>(pane->Numbered(QStringLiteral("MyBulkSettings"), index)) : nullptr;
    return frame ? qobject_cast<BulkSettingDialog*>(frame->Content()) : nullptr;
}

// Looks for a dialog already open for the preset. Say it was opened with nodes A and B: the same
// ticks bring it back; ticks A and C replace it, unless it is writing, in which case it is kept
// and shows an alert.
void BulkSettingPresetDialog::OpenButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!State.ProjectPane() || !pane || _tree.SelectedNodes().IsEmpty() || !preset || preset->Id.empty())
        return;
    const List<NodeRef> nodes = _tree.SelectedNodes();
    std::optional<int> last;
    // Dialogs are matched by preset Id, not by object. The loop does not stop at a hit, so among
    // several matches the one visited last is used.
    for (const auto& [index, dialog] : State.BulksettingStateDic())
        if (dialog->Preset && dialog->Preset->Id == preset->Id)
            last = index;
    if (last) {
        const StateDialog& open = *State.BulksettingStateDic().at(*last);
        // The cast makes this a comparison of two plain lists of nodes.
        if (static_cast<const List<NodeRef>&>(open.SelectedNodesByTreeview) == nodes) {
            pane->ToggleBulkSettings(*last, false);
            return;
        }
        if (open.DialogMode == WritingModes::Writing) {
            pane->ToggleBulkSettings(*last, false);
            if (BulkSettingDialog* grid = gridDialog(*last)) {
                // Emptied first, so that setting the same alert on a second click is still a
                // change of text.
                grid->SetMessageText(QString());
                grid->SetMessageText(Texts::Get("BulkSettingsDialog__Alert_BeingEdited"));
            }
            return;
        }
        // The pane is told while the entry is still in State. The reference open points into that
        // entry and must not be read after the close.
        pane->ToggleBulkSettings(*last, true);
        State.CloseSettingsDialog(*last);
    }
    CreateBulkSettingsWindow(nodes, DialogKinds::Normal);
}

// An import needs both the import info and the preset menu; without either one the call falls back
// to a normal dialog for the selected preset. The number is returned even when no pane is found
// and no grid dialog appears.
int BulkSettingPresetDialog::CreateBulkSettingsWindow(const List<NodeRef>& nodes, DialogKinds kind)
{
    Ref<PresetItemExtention> preset;
    if (kind == DialogKinds::Importing && State.ImportInfo() && _presetMenu) {
        List<NodePath> paths;
        for (const NodeRef& node : nodes)
            paths.push_back(node->NodePath());
        preset = _presetMenu->CreatePresetForImport(paths);
        // The import info keeps the preset built from the imported paths, so both it and the new
        // dialog state refer to the same object.
        State.ImportInfo()->Preset = preset;
    } else {
        preset = SelectedPreset();
        kind = DialogKinds::Normal;
    }
    const int index = State.GetNewInex();
    // The entry must exist before the pane is asked for the dialog of this number.
    State.BulksettingStateDic()[index] = MakeRef<StateDialog>(State, nodes, preset, kind);
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBulkSettings(index, false);
    // Null keeps the current choice while the list is read again. The two calls after it matter
    // when there are no tree actions yet, because ChangingPreset then returns before refreshing
    // anything.
    UpdatePresetMenu(nullptr);
    ControlButton();
    ControlProjectTreeView();
    return index;
}

} // namespace quorvik::app
