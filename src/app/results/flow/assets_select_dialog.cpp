/*
 * Lets the user tick the members whose assets the material-flow chart draws, one working-hour
 * group at a time. Initialization fills AllMemberInfos from the chart's result. Picking a group
 * then copies the matching shared rows into MemberInfos and the list model, so a tick made in any
 * group lands on the one full set. The model writes a user's tick itself, while ticks set in code
 * reach it through the rows' PropertyChanged. Apply reads the full set, passes the unticked names
 * to the chart and reopens it; closing reopens it without passing them.
 */
#include "app/results/flow/assets_select_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/material_flow_rendering_result.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/assets/member.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

const QString IS_SHOW = QStringLiteral("IsShow");
constexpr int LIST_WIDTH = 200;
constexpr int LIST_HEIGHT = 260;

QString memberText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The member rows

void MemberInfoListModel::SetRows(MemberInfoList rows)
{
    // The rows are swapped and watched inside the reset, so a view never asks for an index of the
    // old list against the new one.
    beginResetModel();
    _rows = std::move(rows);
    watch();
    endResetModel();
}

void MemberInfoListModel::watch()
{
    // The former group's connections are dropped first; the row objects live on in the dialog, and
    // ticking them there must not reach a model that no longer lists them.
    _watching.clear();
    // The handler keeps a plain pointer to its row, which stays valid because _rows shares
    // ownership of that row for as long as it is listed.
    for (const auto& row : _rows)
        _watching.push_back(row->PropertyChanged.Connect([this, target = row.get()](const QString& name) {
            if (name == IS_SHOW)
                refresh(*target);
        }));
}

void MemberInfoListModel::refresh(const MemberInfo& row)
{
    // Rows are matched by address rather than by name, so two members with equal names are still
    // told apart. A row that is not listed changes nothing.
    for (std::size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].get() == &row) {
            const QModelIndex at = index(static_cast<int>(i));
            emit dataChanged(at, at, {Qt::CheckStateRole});
        }
}

int MemberInfoListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant MemberInfoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MemberInfo& row = *_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return memberText(row.Name());
    case Qt::CheckStateRole:
        return row.IsShow ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool MemberInfoListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the tick can be edited; another role or an index past the rows is refused and leaves
    // the row as it was.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole)
        return false;
    MemberInfo& row = *_rows[static_cast<std::size_t>(index.row())];
    // The row is shared with the dialog's full set, so this one write is all that Apply needs. It
    // raises no PropertyChanged, which is why dataChanged is emitted here directly.
    row.IsShow = value.value<Qt::CheckState>() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags MemberInfoListModel::flags(const QModelIndex& index) const
{
    // Without the checkable flag the view would draw the tick from data() but would not let the
    // user toggle it.
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

// The dialog

AssetsSelectDialog::AssetsSelectDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("AssetsSelectDialog__Title")}, [this] { CloseWindow(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _border = new QWidget(this);
    outer->addWidget(_border);
    auto* layout = new QVBoxLayout(_border);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(Spacing::LARGE);
    // Builds one captioned column. The caption and list share the border widget as parent, and
    // both lists get the same fixed size, which keeps the two columns level.
    auto column = [&](const char* caption, QWidget* list) {
        auto* box = new QVBoxLayout;
        box->setSpacing(Spacing::SMALL);
        box->addWidget(new QLabel(Texts::Get(caption), _border));
        list->setFixedSize(LIST_WIDTH, LIST_HEIGHT);
        box->addWidget(list);
        lists->addLayout(box);
    };
    _groupList = new QListWidget(_border);
    _groupList->setObjectName(QStringLiteral("AssetsSelect_GroupListView"));
    _groupList->setToolTip(Texts::Get("AssetsSelectDialog__GroupsToolTip"));
    column("AssetsSelectDialog__Groups", _groupList);
    _memberList = new QListView(_border);
    _memberList->setObjectName(QStringLiteral("AssetsSelect_MemberListView"));
    _memberList->setToolTip(Texts::Get("AssetsSelectDialog__MembersToolTip"));
    _memberList->setContextMenuPolicy(Qt::CustomContextMenu);
    _memberModel = new MemberInfoListModel(_memberList);
    _memberList->setModel(_memberModel);
    column("AssetsSelectDialog__Members", _memberList);
    layout->addLayout(lists);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    _applyButton = new QPushButton(Texts::Get("AssetsSelectDialog__Apply"), _border);
    _applyButton->setToolTip(Texts::Get("AssetsSelectDialog__ApplyToolTip"));
    _applyButton->setDefault(true);
    buttons->addWidget(_applyButton);
    layout->addLayout(buttons);

    connect(_groupList, &QListWidget::currentRowChanged, this,
            [this] { AssetsSelect_GroupListView_SelectionChanged(); });
    connect(_memberList, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { AssetsSelect_ListView_RightTapped(position); });
    connect(_applyButton, &QPushButton::clicked, this, [this] { ApplyButton_Click(); });
    // The frame is fitted only once all the children are in the layouts, since its size follows
    // from theirs.
    Frame().adjustSize();
}

AssetsSelectDialog::~AssetsSelectDialog() = default;

void AssetsSelectDialog::Initialization(MaterialFlowDialog* parentDialog,
                                        std::optional<List<std::string>> processNameList)
{
    // These two are stored before the pane is looked up, so they are up to date even when the
    // method returns early.
    PanretDialog = parentDialog;
    SelectProcessNameList = std::move(processNameList);
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    // Opened in place of the material-flow chart, which gets the keyboard back on closing.
    Frame().KeepKeyboardFrom(parentDialog ? &parentDialog->Frame() : nullptr);
    // The rows and their ticks are made once for each result and kept over closing and opening again.
    if (MaterialFlowRenderingResult* result = parentDialog ? parentDialog->MFResult() : nullptr;
        result && result->FirstInit) {
        // Rows of an earlier result are discarded here, and their ticks with them; each new row
        // starts ticked. A member without a group, or with a missing name, gets an empty string in
        // its place.
        AllMemberInfos.clear();
        for (const Ref<models::Member>& member : result->Members) {
            const Ptr<models::WorkingHourGroup> group = member->WorkingHourGroup();
            AllMemberInfos.push_back(
                std::make_shared<MemberInfo>(true, member->Name().value_or(std::string()),
                                             group ? group->Name().value_or(std::string()) : std::string()));
        }
        // Clearing the flag on the result itself is what keeps the ticks: the next call with the
        // same result skips the rebuild, while a result whose flag is still set starts afresh.
        result->FirstInit = false;
    }
    CreateGroupListView();
}

void AssetsSelectDialog::CreateGroupListView()
{
    if (!QVKServiceEx::GetParent<ProjectPane>(this))
        return;
    // Group names are listed once each, in the order in which the members first mention them.
    // Members in groups A, B, A give the entries A, B.
    GroupNames.clear();
    for (const auto& row : AllMemberInfos)
        if (const QString name = memberText(row->WHGName()); !GroupNames.contains(name))
            GroupNames.push_back(name);
    // Clearing, filling and selecting would each be able to fire currentRowChanged and rebuild the
    // member rows midway. The signals are held back and the handler is called once at the end,
    // which also empties the member list when there are no groups.
    const QSignalBlocker quiet(_groupList);
    _groupList->clear();
    _groupList->addItems(GroupNames);
    if (!GroupNames.isEmpty())
        _groupList->setCurrentRow(0);
    AssetsSelect_GroupListView_SelectionChanged();
}

void AssetsSelectDialog::AssetsSelect_GroupListView_SelectionChanged()
{
    // Starts from an engaged but empty list, so with no group selected the model is given no rows
    // instead of keeping the previous group's.
    MemberInfos.emplace();
    if (const QListWidgetItem* selected = _groupList->currentItem()) {
        const std::string group = selected->text().toStdString();
        for (const auto& row : AllMemberInfos)
            if (row->WHGName() == group)
                MemberInfos->push_back(row);
    }
    _memberModel->SetRows(*MemberInfos);
}

void AssetsSelectDialog::showEvent(QShowEvent* event)
{
    FloatingDialogBase::showEvent(event);
    // Placing the frame is done on the first showing only; later showings do not centre it again.
    if (!_loaded) {
        _loaded = true;
        AssetsSelectDialog_Loaded();
    }
}

void AssetsSelectDialog::AssetsSelectDialog_Loaded()
{
    const QWidget* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    Frame().adjustSize();
    // Centres the frame in the pane: a pane 1000 wide and a frame 460 wide give x = 270. A frame
    // larger than the pane would give a negative offset, so it is held at 0 and its top left
    // corner stays in view.
    Frame().move(std::max(0, (pane->width() - Frame().width()) / 2),
                 std::max(0, (pane->height() - Frame().height()) / 2));
}

void AssetsSelectDialog::AssetsSelect_ListView_RightTapped(QPoint position)
{
    // A press below the last row keeps the current row, so the menu still opens if there is one;
    // with no current row there is no menu.
    if (const QModelIndex row = _memberList->indexAt(position); row.isValid())
        _memberList->setCurrentIndex(row);
    if (!_memberList->currentIndex().isValid())
        return;
    if (_menu)
        _menu->close();
    // The menu deletes itself on closing, and the guarded pointer then turns null, so the check
    // above never touches a deleted menu.
    _menu = new QMenu(this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(_menu->addAction(Texts::Get("AssetsSelectDialog_Menu_SelectAll")), &QAction::triggered, this,
            [this] { MemberList_SelectAll(); });
    connect(_menu->addAction(Texts::Get("AssetsSelectDialog_Menu_DeselectAll")), &QAction::triggered, this,
            [this] { MemberList_DeselectAll(); });
    _menu->popup(_memberList->viewport()->mapToGlobal(position));
}

void AssetsSelectDialog::setAll(bool show)
{
    // No group has been shown yet, so there is nothing to tick.
    if (!MemberInfos)
        return;
    for (const auto& row : *MemberInfos) {
        // The value is written before the announcement, because the model answers it with
        // dataChanged and a view reading the row then must find the new tick. Other groups keep
        // theirs.
        row->IsShow = show;
        row->OnPropertyChanged(IS_SHOW);
    }
}

void AssetsSelectDialog::MemberList_SelectAll()
{
    setAll(true);
}

void AssetsSelectDialog::MemberList_DeselectAll()
{
    setAll(false);
}

void AssetsSelectDialog::ApplyButton_Click()
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    if (PanretDialog) {
        // The chart's hide list is emptied and refilled from every group, not just the one on
        // show, so a member ticked again since the last Apply is drawn. This has to precede the
        // toggle below, which brings up the chart.
        PanretDialog->InitHideAssetList();
        for (const auto& row : AllMemberInfos)
            if (!row->IsShow)
                PanretDialog->AddHideAssetList(row->Name());
    }
    pane->ToggleMaterialFlow(true, SelectProcessNameList);
    Frame().GiveKeyboardBack();
}

void AssetsSelectDialog::CloseWindow()
{
    // The process selection received by Initialization is handed back unchanged, so the chart
    // returns with the same choice.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleMaterialFlow(true, SelectProcessNameList);
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
