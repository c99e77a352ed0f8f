#include "app/designer/agent_designer_dialog.h"

#include "app/controls/empty_view_hint.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/designer/models/member_info.h"
#include "app/designer/working_hour_group_select_dialog.h"
#include "app/shell/project_pane.h"
#include "base/number_text.h"
#include "models/document/document.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

constexpr int ASSET_COLUMN_NAME = 0;
constexpr int ASSET_COLUMN_PERSONNEL_NUMBER = 1;
constexpr int ASSET_COLUMN_ICON = 2;
constexpr int ICON_SIZE = 28;

} // namespace

/// The member grid: a bold header per working-hour group, then its members with their icons.
class AgentDesignerDialog::AssetTable : public RowTable<AssetRow>
{
public:
    using RowTable<AssetRow>::RowTable;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && index.column() == ASSET_COLUMN_ICON) {
            const AssetRow& row = RowAt(index.row());
            if (role == Qt::DecorationRole && row.member) {
                const QImage picture = row.member->icon();
                if (!picture.isNull())
                    return QPixmap::fromImage(
                        picture.scaled(ICON_SIZE, ICON_SIZE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            if (role == Qt::ToolTipRole && row.member)
                return Texts::Get("AgentDesignerDialog__AssetIconTip");
        }
        return RowTable<AssetRow>::data(index, role);
    }
};

const std::vector<AgentDesignerDialog::AssetRow>& AgentDesignerDialog::AssetRows() const
{
    return _assets->Rows();
}

QWidget* AgentDesignerDialog::buildAssetTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabView_Asset"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    layout->setSpacing(Spacing::SMALL);
    DGrid_Asset = new ExDataGridTemplateControl(tab);
    DGrid_Asset->setObjectName(QStringLiteral("DGrid_Asset"));
    layout->addWidget(DGrid_Asset, 1);
    Grid_Asset_Error = new QWidget(tab);
    Grid_Asset_Error->setObjectName(QStringLiteral("Grid_Asset_Error"));
    auto* strip = new QHBoxLayout(Grid_Asset_Error);
    strip->setContentsMargins(Spacing::SMALL, Spacing::TIGHT, Spacing::SMALL, Spacing::TIGHT);
    auto* mark = new QLabel(Theme::Glyph(Icon::Warning), Grid_Asset_Error);
    mark->setFont(Theme::IconFont(16));
    mark->setStyleSheet(QStringLiteral("color: #c62828;"));
    strip->addWidget(mark);
    TBlock_Asset_ItemName = new QLabel(Grid_Asset_Error);
    TBlock_Asset_ItemName->setObjectName(QStringLiteral("TBlock_Asset_ItemName"));
    TBlock_Asset_ItemName->setTextFormat(Qt::PlainText);
    strip->addWidget(TBlock_Asset_ItemName);
    TBlock_Asset_Error = new QLabel(Grid_Asset_Error);
    TBlock_Asset_Error->setObjectName(QStringLiteral("TBlock_Asset_Error"));
    TBlock_Asset_Error->setTextFormat(Qt::PlainText);
    strip->addWidget(TBlock_Asset_Error, 1);
    Grid_Asset_Error->hide();
    layout->addWidget(Grid_Asset_Error);
    bindAssetTable();
    return tab;
}

void AgentDesignerDialog::bindAssetTable()
{
    _assets = new AssetTable(this);
    AssetTable::Column name;
    name.header = Texts::Get("AgentDesignerDialog__AssetColumnName");
    name.get = [](const AssetRow& row) {
        return QVariant(row.member ? DesignerRules::QText(row.member->member->Name())
                                   : Texts::Get("AgentDesignerDialog__AssetGroupLabel") + QStringLiteral(": ") +
                                         row.group->Key);
    };
    name.set = [this](AssetRow& row, const QVariant& value) {
        if (!row.member)
            return false;
        NowEditText = value.toString();
        row.member->member->SetName(value.toString().toStdString());
        QTimer::singleShot(0, this, [this] { DGrid_Asset_CellEditEnded(ASSET_COLUMN_NAME); });
        return true;
    };
    _assets->AddColumn(name);

    AssetTable::Column count;
    count.header = Texts::Get("AgentDesignerDialog__AssetColumnPersonnelNumber");
    count.get = [](const AssetRow& row) { return row.member ? QVariant(row.member->count()) : QVariant(); };
    count.set = [this](AssetRow& row, const QVariant& value) {
        if (!row.member)
            return false;
        NowEditText = value.toString();
        row.member->SetCount(value.toString());
        QTimer::singleShot(0, this, [this] { DGrid_Asset_CellEditEnded(ASSET_COLUMN_PERSONNEL_NUMBER); });
        return true;
    };
    _assets->AddColumn(count);

    AssetTable::Column icon;
    icon.header = Texts::Get("AgentDesignerDialog__AssetColumnIcon");
    icon.get = [](const AssetRow&) { return QVariant(); };
    _assets->AddColumn(icon);

    _assets->IsGroup = [this](int row) { return _assets->RowAt(row).member == nullptr; };
    _assets->Bind(*DGrid_Asset);
    ShowHintWhileEmpty(*DGrid_Asset->View(), Texts::Get("AgentDesignerDialog__AssetGridHint"));
    GridView* view = DGrid_Asset->View();
    // A right tap on a row's icon counts as one outside the rows, as on any picture of the grid.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = DGrid_Asset->View()->indexAt(at);
        const int row = index.isValid() ? DGrid_Asset->SourceRow(index.row()) : -1;
        const bool onRow = row >= 0 && row < _assets->rowCount() &&
                           (index.column() != ASSET_COLUMN_ICON || !_assets->RowAt(row).member);
        QMenu menu(DGrid_Asset->View());
        DGrid_Asset_RightTapped(menu, onRow ? &_assets->RowAt(row) : nullptr);
        if (!menu.isEmpty())
            menu.exec(DGrid_Asset->View()->viewport()->mapToGlobal(at));
    });
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    view->verticalHeader()->setDefaultSectionSize(ICON_SIZE + Spacing::MEDIUM);
    view->setColumnWidth(ASSET_COLUMN_NAME, 260);
    view->setColumnWidth(ASSET_COLUMN_PERSONNEL_NUMBER, 170);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (_drawing)
            return;
        const int row = selectedGridRow(*DGrid_Asset);
        if (row >= 0 && row < _assets->rowCount() && _assets->RowAt(row).member) {
            SelectedMemberIndex = memberPosition(row);
            SelectedMember = _assets->RowAt(row).member->member;
        }
    });
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int row = DGrid_Asset->SourceRow(index.row());
        if (index.column() == ASSET_COLUMN_ICON && row >= 0 && row < _assets->rowCount() && _assets->RowAt(row).member)
            Image_Asset_Icon_PointerPressed(*_assets->RowAt(row).member);
    });
    // The cell editors are caught as they are made (see eventFilter), to check the personnel number at the key that
    // would leave its cell.
    view->viewport()->installEventFilter(this);
}

bool AgentDesignerDialog::memberEditorKey(const QLineEdit& editor, int key)
{
    // A number that cannot be stored keeps the cell open; the name has no check while it is typed.
    const bool leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    return leaving && DGrid_Asset->View()->currentIndex().column() == ASSET_COLUMN_PERSONNEL_NUMBER &&
           DGrid_Asset_PreviewKeyDown(editor.text());
}

std::vector<DesignerRules::MemberGroup> AgentDesignerDialog::memberGroups() const
{
    std::vector<DesignerRules::MemberGroup> groups;
    for (const auto& collection : MemberInfoCollections) {
        DesignerRules::MemberGroup group{collection->Key, collection->WorkingHourGroup, {}};
        for (const auto& row : collection->rows)
            group.members.push_back(row->member);
        groups.push_back(std::move(group));
    }
    return groups;
}

void AgentDesignerDialog::DrawAsset()
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedAgent)
        return;
    models::Project& project = *owner->MyProject();
    MemberInfoCollections.clear();
    const std::vector<DesignerRules::MemberGroup> groups =
        DesignerRules::DrawMembers(project, *SelectedAgent, IconList);
    // Rows are numbered in project order, as they were met.
    List<Ptr<models::Member>> met;
    for (const Ref<models::Member>& member : project.Assets().Members())
        if (member && member->Agent().Get() == SelectedAgent.Get())
            met.push_back(member);
    for (const DesignerRules::MemberGroup& group : groups) {
        auto collection = std::make_unique<MemberInfoCollection>();
        collection->Key = group.key;
        collection->WorkingHourGroup = group.group;
        for (const Ptr<models::Member>& member : group.members)
            collection->rows.push_back(
                std::make_unique<agent_designer::MemberInfo>(met.IndexOf(member), models::Share(member)));
        MemberInfoCollections.push_back(std::move(collection));
    }
    showAssetRows();
    if (std::exchange(GroupMoveAsset, false) && SelectedMember)
        selectMember(*SelectedMember);
    else
        selectMemberRow(SelectedMemberIndex);
}

void AgentDesignerDialog::showAssetRows()
{
    std::vector<AssetRow> rows;
    for (const auto& collection : MemberInfoCollections) {
        rows.push_back({collection.get(), nullptr});
        for (const auto& row : collection->rows)
            rows.push_back({collection.get(), row.get()});
    }
    _drawing = true;
    _assets->SetRows(rows);
    _drawing = false;
}

int AgentDesignerDialog::memberPosition(int gridRow) const
{
    int position = -1;
    for (int row = 0; row <= gridRow && row < _assets->rowCount(); ++row)
        if (_assets->RowAt(row).member)
            ++position;
    return position;
}

void AgentDesignerDialog::selectMemberRow(int memberIndex)
{
    int position = -1;
    for (int row = 0; row < _assets->rowCount(); ++row)
        if (_assets->RowAt(row).member && ++position == memberIndex) {
            selectGridRow(*DGrid_Asset, row);
            SelectedMember = _assets->RowAt(row).member->member;
            return;
        }
    selectGridRow(*DGrid_Asset, -1);
}

void AgentDesignerDialog::selectMember(const models::Member& member)
{
    for (int row = 0; row < _assets->rowCount(); ++row)
        if (_assets->RowAt(row).member && _assets->RowAt(row).member->member.Get() == &member) {
            selectGridRow(*DGrid_Asset, row);
            SelectedMemberIndex = memberPosition(row);
            return;
        }
}

void AgentDesignerDialog::DGrid_Asset_RightTapped(QMenu& menu, const AssetRow* row)
{
    ProjectPane* owner = pane();
    const auto addItem = [&](const char* key, Click click, bool enabled) {
        addMenuItem(menu, QString::fromLatin1(key), click, enabled);
    };
    if (!row) {
        ViewWorkingHourGroupSelectDialog = true;
        TopAddAsset = false;
        addItem("AgentDesignerDialog__Asset_Add", &AgentDesignerDialog::Asset_Add_Click, true);
        return;
    }
    if (!row->member) {
        ViewWorkingHourGroupSelectDialog = false;
        TopAddAsset = true;
        TargetWorkingHourGroupName = row->group->Key;
        addItem("AgentDesignerDialog__Asset_Add", &AgentDesignerDialog::Asset_Add_Click, true);
        return;
    }
    if (!owner || !SelectedAgent)
        return;
    ViewWorkingHourGroupSelectDialog = false;
    TopAddAsset = false;
    const models::Member& member = *row->member->member;
    TargetWorkingHourGroupName =
        member.WorkingHourGroup() ? DesignerRules::QText(member.WorkingHourGroup()->Name()) : QString();
    selectGridRow(*DGrid_Asset, _assets->RowOf(*row));
    const DesignerRules::MemberMenuState state =
        DesignerRules::MemberMenu(*owner->MyProject(), *SelectedAgent, member, memberGroups());
    addItem("AgentDesignerDialog__Asset_Add", &AgentDesignerDialog::Asset_Add_Click, true);
    menu.addSeparator();
    addItem("AgentDesignerDialog__Asset_MoveUp", &AgentDesignerDialog::Asset_MoveUp_Click, state.canUp);
    addItem("AgentDesignerDialog__Asset_MoveDown", &AgentDesignerDialog::Asset_MoveDown_Click, state.canDown);
    menu.addSeparator();
    addItem("AgentDesignerDialog__Asset_MoveForwardToGroup", &AgentDesignerDialog::Asset_MoveForwardToGroup_Click,
            state.canPreviousGroup);
    addItem("AgentDesignerDialog__Asset_MoveToBackwardGroup", &AgentDesignerDialog::Asset_MoveToBackwardGroup_Click,
            state.canNextGroup);
    menu.addSeparator();
    addItem("AgentDesignerDialog__Asset_Delete", &AgentDesignerDialog::Asset_Delete_Click, true);
    SelectedMemberIndex = memberPosition(_assets->RowOf(*row));
    SelectedMember = row->member->member;
}

Ptr<models::WorkingHourGroup> AgentDesignerDialog::groupNamed(const QString& name) const
{
    ProjectPane* owner = pane();
    if (!owner)
        return nullptr;
    for (const Ref<models::WorkingHourGroup>& group : owner->MyProject()->Masters().WorkingHourGroups())
        if (group && DesignerRules::QText(group->Name()) == name)
            return group;
    return nullptr;
}

models::Member& AgentDesignerDialog::newMember(Ptr<models::WorkingHourGroup> group)
{
    auto member = MakeRef<models::Member>(std::string("Untitled"));
    member->SetAgent(SelectedAgent);
    member->SetWorkingHourGroup(group);
    member->SetIcon(GetFirstIconData());
    _newMember = member;
    return *member;
}

void AgentDesignerDialog::Asset_Add_Click()
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedAgent)
        return;
    auto& members = owner->MyProject()->Assets().Members();
    if (ViewWorkingHourGroupSelectDialog) {
        const Ptr<models::Agent> agent = SelectedAgent;
        owner->ToggleAgentDesigner();
        owner->ToggleWorkingHourGroupSelect(agent, agent->AgentModel());
    } else if (TopAddAsset) {
        if (const Ptr<models::WorkingHourGroup> group = groupNamed(TargetWorkingHourGroupName)) {
            newMember(group);
            members.Insert(0, _newMember);
            SelectedMemberIndex = 0;
        }
        DrawAsset();
    } else if (SelectedMember) {
        // Right after the tapped member in the project's list, so that it follows that row in its group: the row's
        // number counts this agent's members only.
        const int at = members.IndexOf(SelectedMember.Get());
        newMember(SelectedMember->WorkingHourGroup());
        members.Insert(at < 0 ? members.Count() : at + 1, _newMember);
        DrawAsset();
    }
    _newMember = {};
    ViewWorkingHourGroupSelectDialog = false;
    TopAddAsset = false;
}

void AgentDesignerDialog::Asset_MoveUp_Click()
{
    AssetMoveUpOrDown(-1);
    DrawAsset();
}

void AgentDesignerDialog::Asset_MoveDown_Click()
{
    AssetMoveUpOrDown(+1);
    DrawAsset();
}

void AgentDesignerDialog::Asset_MoveForwardToGroup_Click()
{
    GroupMoveAsset = true;
    AssetMoveGroupForwardOrBackward(-1);
    DrawAsset();
}

void AgentDesignerDialog::Asset_MoveToBackwardGroup_Click()
{
    GroupMoveAsset = true;
    AssetMoveGroupForwardOrBackward(+1);
    DrawAsset();
}

void AgentDesignerDialog::AssetMoveUpOrDown(int direction)
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedMember)
        return;
    DesignerRules::AssetMoveUpOrDown(owner->MyProject()->Assets(), *SelectedMember, direction);
    SelectedMemberIndex += direction;
}

void AgentDesignerDialog::AssetMoveGroupForwardOrBackward(int direction)
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedMember)
        return;
    DesignerRules::AssetMoveGroupForwardOrBackward(owner->MyProject()->Assets(), *SelectedMember, memberGroups(),
                                                   direction);
}

void AgentDesignerDialog::Asset_Delete_Click()
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedMember)
        return;
    DesignerRules::DeleteMember(*owner->MyProject(), *SelectedMember);
    owner->ActivityReload();
    SelectedMemberIndex = -1;
    SelectedMember = nullptr;
    DrawAsset();
}

void AgentDesignerDialog::DeleteAgentMembers(const models::Agent& agent)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    DesignerRules::DeleteAgentMembers(*owner->MyProject(), agent);
    owner->ActivityReload();
}

Ptr<models::IconData> AgentDesignerDialog::GetFirstIconData() const
{
    return IconList && !IconList->IsEmpty() ? Ptr<models::IconData>(IconList->front()) : nullptr;
}

Ptr<models::IconData> AgentDesignerDialog::GetNextIconData(std::optional<int> current) const
{
    return DesignerRules::GetNextIconData(IconList, current);
}

void AgentDesignerDialog::Image_Asset_Icon_PointerPressed(agent_designer::MemberInfo& row)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    const Ptr<models::IconData> current = row.member->Icon();
    row.SetMemberIcon(GetNextIconData(current ? std::optional<int>(current->Id) : std::nullopt));
    for (int at = 0; at < _assets->rowCount(); ++at)
        if (_assets->RowAt(at).member == &row)
            Q_EMIT _assets->dataChanged(_assets->index(at, ASSET_COLUMN_ICON), _assets->index(at, ASSET_COLUMN_ICON));
    owner->MemberAssetIconChanged = true;
}

bool AgentDesignerDialog::DGrid_Asset_PreviewKeyDown(const QString& text)
{
    TBlock_Asset_ItemName->setText(Texts::Get("AgentDesignerDialog__AssetColumnPersonnelNumber"));
    const std::optional<QString> error = DesignerRules::PersonnelNumberError(text);
    if (!error)
        return false;
    const QString message =
        *error == QLatin1String("AgentDesignerDialog__Validate_ZeroErrorMessage") ? Texts::Get(*error) : QString();
    const QModelIndex current = DGrid_Asset->View()->currentIndex();
    ViewErrorMessage(DGrid_Asset, ASSET_COLUMN_PERSONNEL_NUMBER, ErrorMessageType::Asset,
                     DGrid_Asset->View()->visualRect(current), message);
    return true;
}

void AgentDesignerDialog::DGrid_Asset_CellEditEnded(int column)
{
    const int row = selectedGridRow(*DGrid_Asset);
    agent_designer::MemberInfo* info = row >= 0 && row < _assets->rowCount() ? _assets->RowAt(row).member : nullptr;
    if (column == ASSET_COLUMN_NAME && info) {
        if (QString::fromStdString(models::OrEmpty(info->member->Name())).trimmed().isEmpty())
            info->member->SetName(std::string("Untitled"));
        TBlock_Asset_ItemName->setText(Texts::Get("AgentDesignerDialog__AssetColumnName"));
    } else if (column == ASSET_COLUMN_PERSONNEL_NUMBER && info) {
        const std::optional<int> read = TryParseInt(info->count().toStdString());
        if (info->count().isEmpty() || !read || *read < 0)
            TBlock_Asset_ItemName->setText(Texts::Get("AgentDesignerDialog__AssetColumnPersonnelNumber"));
    }
    InitErrorAssetState = true;
    ValidateError = false;
    MyErrorMessage->hide();
    Grid_Asset_Error->hide();
    SetupReadOnly(DGrid_Asset, column, ErrorMessageType::Asset, false);
    redrawLater(false);
}

} // namespace quorvik::app
