#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"

#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/engine/data_importer.h"
#include "app/bulk/engine/preset_item.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/preset_name_edit_dialog.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

namespace {

constexpr int PRESET_DIALOG_WIDTH = 640;
constexpr int PRESET_DIALOG_HEIGHT = 520;
constexpr int PRESET_MARGIN = 24;

/// A row of the import report: the label's text and the value.
ImportReportField labelled(const char* label, const QString& value)
{
    return {Texts::Get(label), value};
}

QString joinTexts(const List<std::string>& texts, const char* separator)
{
    QStringList parts;
    for (const std::string& text : texts)
        parts << QString::fromStdString(text);
    return parts.join(QString::fromLatin1(separator));
}

QPushButton* presetButton(const char* textId, const char* tipId, QWidget* parent)
{
    auto* button = new QPushButton(Texts::Get(textId), parent);
    button->setToolTip(Texts::Get(tipId));
    return button;
}

} // namespace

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
    connect(ImportButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, ImportButton_Click()); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenButton_Click(); });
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
    connect(ProjectTreeView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { ProjectTreeView_Tapped(item); });

    Frame().resize(PRESET_DIALOG_WIDTH, PRESET_DIALOG_HEIGHT);
}

BulkSettingPresetDialog::~BulkSettingPresetDialog() = default;

BulkSettingPresetDialog* BulkSettingPresetDialog::Of(const ProjectPane& pane)
{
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
    pane.SetAddZIndex(&dialog->Frame());
    // Bound before the tree is built, so that the presets kept in the project are read with it.
    dialog->State.InitializeProjectPane(pane);
    dialog->Show();
    return *dialog;
}

void BulkSettingPresetDialog::Show()
{
    if (!State.RootNode())
        InitializeTreeView();
    ControlButton();
    ControlProjectTreeView();
}

void BulkSettingPresetDialog::CloseWindow()
{
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBulkSettingPreset();
}

// The tree

void BulkSettingPresetDialog::InitializeTreeView()
{
    _nodesInfo = std::make_unique<TreeViewFactory>(State);
    const Ref<TreeViewNodeExtension> root = TreeViewFactory::CreateRootNode();
    const NodeRef built = _nodesInfo->GetMember(&TreeViewFactory::RootClass(), root, Number);
    if (!_nodesInfo->OriginalTreeViewNode() || _nodesInfo->OriginalTreeViewNode()->Content().empty())
        _nodesInfo->SetOriginalTreeViewNode(root);
    if (!built)
        return;
    _tree.SetRootNodes({built});
    State.SetRootNode(root);
    fillTreeWidget();
    ProjectTreeView_Loaded();
}

void BulkSettingPresetDialog::ProjectTreeView_Loaded()
{
    if (!AllNode.IsEmpty())
        return;
    _tree.CheckAll();
    NodeListForTreeView all(_tree.SelectedNodes(), true);
    const auto root = std::ranges::find_if(all, [](const NodeRef& node) { return node->Depth() == 0; });
    if (root != all.end())
        all.RemoveAt(root - all.begin());
    AllNode = all;
    List<NodeRef> layoutMembers;
    for (const NodeRef& node : AllNode)
        if (node->IsLayoutMember())
            layoutMembers.push_back(node);
    State.LayoutMembersController().SetLayoutMemberNodes(layoutMembers);
    _tree.Clear();
    if (State.EditRule().CreateReferencedDic(AllNode))
        _nodesInfo->SetReferPath(AllNode);
    _treeActions = std::make_unique<TreeViewActions>(State, _tree, AllNode, PreSelectedNodeList, *_nodesInfo);
    InitializePresetMenu();
    _treeActions->RecordingTreeView();
}

void BulkSettingPresetDialog::fillTreeWidget()
{
    _filling = true;
    ProjectTreeView->clear();
    _items.clear();
    // Walked with a stack: the tree is bounded in depth, but its width is the document's.
    std::vector<std::pair<NodeRef, QTreeWidgetItem*>> pending;
    for (const NodeRef& root : _tree.RootNodes()) {
        auto* item = new QTreeWidgetItem(ProjectTreeView);
        pending.emplace_back(root, item);
    }
    while (!pending.empty()) {
        auto [node, item] = pending.back();
        pending.pop_back();
        item->setText(0, QString::fromStdString(node->Content()));
        item->setToolTip(0, QString::fromStdString(node->NodePathJoinSplitMark()));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.Get())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setExpanded(node->IsExpanded());
        _items[node.Get()] = item;
        const auto& children = node->Children();
        // Children are added in order; the stack takes them last first.
        std::vector<QTreeWidgetItem*> made;
        for (int position = 0; position < children.Count(); ++position)
            made.push_back(new QTreeWidgetItem(item));
        for (std::size_t position = made.size(); position-- > 0;)
            pending.emplace_back(children[static_cast<int>(position)].Get(), made[position]);
    }
    _filling = false;
}

void BulkSettingPresetDialog::SetNodeStyle()
{
    _filling = true;
    for (const auto& [node, item] : _items) {
        const bool checked = _tree.IsChecked(*node);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        // A node that may not be ticked now is greyed, unless it is ticked and may be unticked.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (node->IsEnabled() || checked)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }
    // The ticks of a preset show without unfolding the tree by hand.
    for (const NodeRef& node : _tree.SelectedNodes())
        for (Ptr<TreeViewNodeExtension> parent = node->Parent(); parent; parent = parent->Parent())
            if (const auto found = _items.find(parent.Get()); found != _items.end())
                found->second->setExpanded(true);
    _filling = false;
}

void BulkSettingPresetDialog::ProjectTreeView_Tapped(QTreeWidgetItem* item)
{
    if (_filling || !item)
        return;
    const auto* node = static_cast<const TreeViewNodeExtension*>(item->data(0, Qt::UserRole).value<void*>());
    if (!node)
        return;
    // A rule that cannot be applied to a tick leaves the tree as it was.
    try {
        ToggleNode(*node, item->checkState(0) == Qt::Checked);
    } catch (const std::exception&) {
        SetNodeStyle();
    }
}

void BulkSettingPresetDialog::ToggleNode(const TreeViewNodeExtension& node, bool checked)
{
    auto& target = const_cast<TreeViewNodeExtension&>(node);
    if (checked)
        _tree.Check(target);
    else
        _tree.Uncheck(target);
    ClickNode(std::nullopt, false);
}

void BulkSettingPresetDialog::ClickNode(const std::optional<List<NodeRef>>& nodes, bool noScroll)
{
    if (!_treeActions)
        return;
    QScrollBar* vertical = ProjectTreeView->verticalScrollBar();
    QScrollBar* horizontal = ProjectTreeView->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    _treeActions->Click(nodes);
    if (const Ref<PresetItemExtention> preset = SelectedPreset())
        preset->ChangeSelectedNodesPath(NodeListForTreeView(_tree.SelectedNodes()));
    SetNodeStyle();
    _treeActions->RecordingTreeView();
    if (!noScroll) {
        vertical->setValue(top);
        horizontal->setValue(left);
    }
    ControlButton();
}

// Presets

void BulkSettingPresetDialog::fillPresetList()
{
    _presetItems = _presetMenu ? _presetMenu->PresetSource() : List<Ref<PresetItemExtention>>();
    const QSignalBlocker quiet(PresetListView);
    PresetListView->clear();
    for (const Ref<PresetItemExtention>& preset : _presetItems) {
        auto* item = new QListWidgetItem(QString::fromStdString(preset->DisplayName.value_or("")), PresetListView);
        item->setToolTip(Texts::Get(preset->IsDefault ? "BulkSettingPresetDialog__DefaultPresetTip"
                                                      : "BulkSettingPresetDialog__UserPresetTip"));
    }
}

void BulkSettingPresetDialog::InitializePresetMenu()
{
    _presetMenu = std::make_unique<PresetInfo>();
    _presetMenu->InitializePresetList(State);
    fillPresetList();
    ChangingPreset(GetPresetDefault(), true);
}

Ref<PresetItemExtention> BulkSettingPresetDialog::SelectedPreset() const
{
    const int row = PresetListView->currentRow();
    return row >= 0 && row < _presetItems.Count() && PresetListView->currentItem() &&
                   PresetListView->currentItem()->isSelected()
               ? _presetItems[row]
               : nullptr;
}

void BulkSettingPresetDialog::SetSelectedPreset(const Ref<PresetItemExtention>& preset)
{
    const QSignalBlocker quiet(PresetListView);
    const int row = preset ? _presetItems.IndexOf(preset) : -1;
    if (row < 0) {
        PresetListView->clearSelection();
        PresetListView->setCurrentRow(-1);
    } else {
        PresetListView->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    State.SetSelectedPreset(row < 0 ? nullptr : preset);
}

Ref<PresetItemExtention> BulkSettingPresetDialog::GetPresetDefault()
{
    Ref<PresetItemExtention> chosen;
    for (const Ref<PresetItemExtention>& preset : _presetItems)
        if (preset->IsDefault) {
            chosen = preset;
            break;
        }
    if (!chosen && !_presetItems.IsEmpty())
        chosen = _presetItems.front();
    SetSelectedPreset(chosen);
    return chosen;
}

void BulkSettingPresetDialog::UpdatePresetMenu(Ref<PresetItemExtention> preset)
{
    const Ref<PresetItemExtention> candidate = preset ? preset : SelectedPreset();
    fillPresetList();
    Ref<PresetItemExtention> listed;
    if (candidate && !candidate->Id.empty())
        for (const Ref<PresetItemExtention>& item : _presetItems)
            if (item == candidate || item->Id == candidate->Id) {
                listed = item;
                break;
            }
    if (listed)
        SetSelectedPreset(listed);
    else
        GetPresetDefault();
    ChangingPreset(SelectedPreset(), false);
}

void BulkSettingPresetDialog::ChangingPreset(const Ref<PresetItemExtention>& preset, bool noScroll)
{
    if (!_treeActions)
        return;
    std::optional<List<NodeRef>> nodes;
    if (preset)
        nodes = _treeActions->GetNodeByNodePath(preset->SelectedNodesPath);
    for (const Ref<PresetItemExtention>& other : _presetItems)
        if (!preset || other->Id != preset->Id)
            other->ResetSelectedNodesPath();
    _tree.Clear();
    if (!preset) {
        SetSelectedPreset(nullptr);
        SetNodeStyle();
        ControlButton();
        ControlProjectTreeView();
        return;
    }
    State.SetSelectedPreset(preset);
    ClickNode(std::nullopt, noScroll);
    bool any = false;
    if (nodes)
        for (const NodeRef& node : *nodes) {
            if (_tree.IsChecked(*node))
                continue;
            _tree.Check(*node);
            ClickNode(List<NodeRef>(_tree.SelectedNodes()), noScroll);
            any = true;
        }
    if (!any)
        ClickNode(std::nullopt, noScroll);
    ControlButton();
    ControlProjectTreeView();
}

// Buttons

void BulkSettingPresetDialog::ControlButton()
{
    ControlOverwriteButton();
    ControlSaveAsButton();
    ControlDeleteButton();
    ControlImportButton();
    ControlOpenButton();
}

void BulkSettingPresetDialog::ControlOverwriteButton()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    OverwriteButton->setEnabled(preset && !preset->IsOpened() && !preset->IsDefault && preset->IsCnanged());
}

void BulkSettingPresetDialog::ControlSaveAsButton()
{
    SaveAsButton->setEnabled(bool(SelectedPreset()));
}

void BulkSettingPresetDialog::ControlDeleteButton()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    DeleteButton->setEnabled(preset && !preset->IsOpened() && !preset->IsDefault);
}

void BulkSettingPresetDialog::ControlImportButton()
{
    const bool busy = std::ranges::any_of(State.BulksettingStateDic(), [](const auto& entry) {
        return entry.second->DialogKind == DialogKinds::Importing || entry.second->DialogMode != WritingModes::None;
    });
    ImportButton->setEnabled(SelectedPreset() && !busy);
}

void BulkSettingPresetDialog::ControlOpenButton()
{
    OpenButton->setEnabled(SelectedPreset() && !_tree.SelectedNodes().IsEmpty());
}

void BulkSettingPresetDialog::ControlProjectTreeView()
{
    ProjectTreeView->setEnabled(bool(SelectedPreset()));
}

// Opening grid dialogs

BulkSettingDialog* BulkSettingPresetDialog::gridDialog(int index) const
{
    const ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    const auto* frame =
        pane ? qobject_cast<DialogFloatingContent*>(pane->Numbered(QStringLiteral("MyBulkSettings"), index)) : nullptr;
    return frame ? qobject_cast<BulkSettingDialog*>(frame->Content()) : nullptr;
}

void BulkSettingPresetDialog::OpenButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!State.ProjectPane() || !pane || _tree.SelectedNodes().IsEmpty() || !preset || preset->Id.empty())
        return;
    const List<NodeRef> nodes = _tree.SelectedNodes();
    std::optional<int> last;
    for (const auto& [index, dialog] : State.BulksettingStateDic())
        if (dialog->Preset && dialog->Preset->Id == preset->Id)
            last = index;
    if (last) {
        const StateDialog& open = *State.BulksettingStateDic().at(*last);
        if (static_cast<const List<NodeRef>&>(open.SelectedNodesByTreeview) == nodes) {
            pane->ToggleBulkSettings(*last, false);
            return;
        }
        if (open.DialogMode == WritingModes::Writing) {
            pane->ToggleBulkSettings(*last, false);
            if (BulkSettingDialog* grid = gridDialog(*last)) {
                grid->SetMessageText(QString());
                grid->SetMessageText(Texts::Get("BulkSettingsDialog__Alert_BeingEdited"));
            }
            return;
        }
        pane->ToggleBulkSettings(*last, true);
        State.CloseSettingsDialog(*last);
    }
    CreateBulkSettingsWindow(nodes, DialogKinds::Normal);
}

int BulkSettingPresetDialog::CreateBulkSettingsWindow(const List<NodeRef>& nodes, DialogKinds kind)
{
    Ref<PresetItemExtention> preset;
    if (kind == DialogKinds::Importing && State.ImportInfo() && _presetMenu) {
        List<NodePath> paths;
        for (const NodeRef& node : nodes)
            paths.push_back(node->NodePath());
        preset = _presetMenu->CreatePresetForImport(paths);
        State.ImportInfo()->Preset = preset;
    } else {
        preset = SelectedPreset();
        kind = DialogKinds::Normal;
    }
    const int index = State.GetNewInex();
    State.BulksettingStateDic()[index] = MakeRef<StateDialog>(State, nodes, preset, kind);
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBulkSettings(index, false);
    UpdatePresetMenu(nullptr);
    ControlButton();
    ControlProjectTreeView();
    return index;
}

QCoro::Task<> BulkSettingPresetDialog::ImportButton_Click()
{
    const auto importer = MakeRef<DataImporter>(State);
    State.SetImportInfo(importer);
    importer->IsTSVCheckOk = importer->GetImportText();
    if (importer->IsTSVCheckOk && _treeActions)
        importer->IsTSVCheckOk = importer->CreateImportItems(*_treeActions);
    else
        importer->IsTSVCheckOk = false;
    if (!importer->IsTSVCheckOk) {
        auto reporting = ProsessError();
        co_await std::move(reporting);
        co_return;
    }
    const int index = CreateBulkSettingsWindow(importer->ImportNodes(), DialogKinds::Importing);
    BulkSettingDialog* grid = gridDialog(index);
    if (!importer->IsCheckSumOk || !importer->IsFormatCheckOK) {
        if (grid) {
            auto closing = grid->CloseWindow(false);
            co_await Tasks::Guard(this, std::move(closing));
        }
        auto reporting = ProsessError();
        co_await std::move(reporting);
        co_return;
    }
    if (grid)
        grid->SetMessageText(Texts::Get("BulkSettingsDialog__Import_Done"), BulkSettingDialog::MessageKind::Done);
}

QCoro::Task<> BulkSettingPresetDialog::ProsessError()
{
    const Ref<DataImporter> importer = State.ImportInfo();
    if (!importer || (importer->IsTSVCheckOk && importer->IsCheckSumOk && importer->IsFormatCheckOK))
        co_return;
    auto showing = MsgDialog::SummaryDialog(this, Texts::Get("MsgDialog__BulkSettingsImportResults_ResultsTitle"),
                                            Texts::Get("MsgDialog__BulkSettingsImportResults_Alert_CancelProcessing"),
                                            ImportResultFields(*importer));
    co_await Tasks::Guard(this, std::move(showing));
    State.SetImportInfo(nullptr);
    ControlImportButton();
}

QList<ImportReportField> BulkSettingPresetDialog::ImportResultFields(const DataImporter& importer)
{
    const QString ok = Texts::Get("MsgDialog__BulkSettingsImportResults_OK");
    const QString ng = Texts::Get("MsgDialog__BulkSettingsImportResults_NG");
    const QString none = QStringLiteral("-");
    const QString format = importer.IsTSVCheckOk ? ok : ng;
    const QString checksum = !importer.IsTSVCheckOk ? none : importer.IsCheckSumOk ? ok : ng;
    const QString rows = !(importer.IsTSVCheckOk && importer.IsCheckSumOk) ? none : importer.IsFormatCheckOK ? ok : ng;
    return QList<ImportReportField>{labelled("MsgDialog__BulkSettingsImportResults_PJFormatCheck", format),
                                    labelled("MsgDialog__BulkSettingsImportResults_PJInfoCheckSum", checksum),
                                    labelled("MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck", rows)} +
           CreateDetailMessage(importer);
}

QList<ImportReportField> BulkSettingPresetDialog::CreateDetailMessage(const DataImporter& importer)
{
    try {
        if (importer.ErrorCoulumn) {
            const NodeRef node = importer.ErrorCoulumn->Node();
            const QString path = node ? joinTexts(node->NodePath(), "/") : QString();
            return {labelled("MsgDialog__BulkSettingsImportResults_ErrorItem", path),
                    labelled("MsgDialog__BulkSettingsImportResults_InputValue",
                             QString::fromStdString(importer.ErrorValue)),
                    labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                             QString::fromStdString(importer.ErrorCoulumn->Message()))};
        }
        if (importer.ErrorItem) {
            const ImportItem& item = *importer.ErrorItem;
            const QString value = importer.ErrorValue.empty() && !item.Data.IsEmpty()
                                      ? joinTexts(item.Data, ", ")
                                      : QString::fromStdString(importer.ErrorValue);
            const QString row = item.Index ? QString::number(item.ImportDataFirstIndex + *item.Index) : QString();
            return {labelled("MsgDialog__BulkSettingsImportResults_InputValue", value),
                    labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                             QStringLiteral("Index[") + row + QStringLiteral("] ") +
                                 QString::fromStdString(item.ErrorMessage))};
        }
        return {};
    } catch (const std::exception& failure) {
        return {labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                         Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage") + QLatin1Char(' ') +
                             QString::fromStdString(failure.what()))};
    }
}

void BulkSettingPresetDialog::SaveAsButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    const Ref<PresetItemExtention> made = _presetMenu->AddPreset(preset->SelectedNodesPath);
    preset->ResetSelectedNodesPath();
    UpdatePresetMenu(made);
}

void BulkSettingPresetDialog::OverwriteButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    preset->InitialSelectedNodesPath = preset->SelectedNodesPath;
    preset->ResetSelectedNodesPath();
    _presetMenu->ApplyPresetList();
    UpdatePresetMenu(preset);
}

void BulkSettingPresetDialog::DeleteButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    _presetMenu->DeletePreset(preset);
    UpdatePresetMenu(nullptr);
}

void BulkSettingPresetDialog::PresetListView_Tapped(const Ref<PresetItemExtention>& preset)
{
    if (preset)
        ChangingPreset(preset, false);
}

QCoro::Task<> BulkSettingPresetDialog::PresetListView_DoubleTapped(Ref<PresetItemExtention> preset)
{
    if (!preset || preset->IsDefault || preset->IsOpened() || _isOpenedPresetNameEditDialog || !_presetMenu)
        co_return;
    _isOpenedPresetNameEditDialog = true;
    SetSelectedPreset(preset);
    auto* dialog = new PresetNameEditDialog(this);
    const QString name = QString::fromStdString(preset->DisplayName.value_or(""));
    dialog->PlaceholderText = name;
    dialog->Text = name;
    auto showing = dialog->ShowAsync();
    const PresetNameEditDialog::Result result = co_await Tasks::Guard(this, std::move(showing));
    if (result == PresetNameEditDialog::Result::Primary) {
        preset->DisplayName = dialog->Text.toStdString();
        _presetMenu->ApplyPresetList();
        UpdatePresetMenu(preset);
    }
    _isOpenedPresetNameEditDialog = false;
    dialog->deleteLater();
}

} // namespace quorvik::app
