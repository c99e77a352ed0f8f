/*
 * Runs the agent list of the designer dialog: the table of names and models, the row menu and the
 * check of edited names. Menu actions change the project's agents and then call DrawAgent, which
 * rebuilds the rows, restores the selection and the refused row, and hands over to
 * DGrid_Agent_SelectionChanged. From there OnAgentSelectionChanged binds the chosen model to the
 * agent and redraws the panels that depend on it. Choosing another model ends in the same step,
 * after a question if IsChangeAgent reports true. SelectedAgentIndex, SelectedAgent and
 * ErrorAgentRowIndex are the state these steps share.
 */
#include "app/designer/agent_designer_dialog.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/designer/models/agent_model_editors.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace quorvik::app {

// The agent list

QString AgentDesignerDialog::AgentInfo::name() const
{
    return agent && agent->AgentModel() ? DesignerRules::QText(agent->AgentModel()->Name()) : QString();
}

void AgentDesignerDialog::bindAgentTable()
{
    _agents = new RowTable<AgentInfo*>(this);
    RowTable<AgentInfo*>::Column name;
    name.header = Texts::Get("AgentDesignerDialog__ColumnName");
    name.kind = CellKind::Text;
    name.get = [](AgentInfo* const& row) { return QVariant(DesignerRules::QText(row->agent->Name())); };
    name.set = [this](AgentInfo*& row, const QVariant& value) {
        NowEditText = value.toString();
        // The name refuses blank input; an empty name is then still empty and is reported as such.
        row->agent->SetName(value.toString().toStdString());
        // Put off to the next turn of the event loop, so that the check, which may show an error
        // and asks for a redraw, does not run inside the table's own edit. With the dialog as
        // context, the call is dropped if the dialog goes first.
        QTimer::singleShot(0, this, [this] { DGrid_Agent_CellEditEnded(); });
        return !value.toString().trimmed().isEmpty();
    };
    name.editable = [this](AgentInfo* const& row) {
        // While an agent's name is refused only that row's name stays editable.
        return !ErrorAgentInfo || ErrorAgentInfo == row;
    };
    _agents->AddColumn(name);

    RowTable<AgentInfo*>::Column model;
    model.header = Texts::Get("AgentDesignerDialog__ColumnAgentModel");
    model.kind = CellKind::Choice;
    model.get = [](AgentInfo* const& row) {
        return QVariant(row->agent->AgentModel() ? DesignerRules::QText(row->agent->AgentModel()->Header())
                                                 : QString());
    };
    model.choices = [](AgentInfo* const& row) {
        QVariantList choices;
        for (const AgentModelInfo& choice : row->agentModelInfoList)
            choices.append(QVariant(QVariantList{choice.name, choice.value}));
        return choices;
    };
    model.set = [this](AgentInfo*& row, const QVariant& value) {
        // The choice may lead to a question, so it runs as a task and the cell reports success at
        // once; if the user keeps the old model, the rows are set again to undo what the cell
        // shows.
        Tasks::Spawn(this, CBox_AgentModel_SelectionChanged(row, value.toString()));
        return true;
    };
    model.editable = [this](AgentInfo* const&) { return !ErrorAgentInfo; };
    _agents->AddColumn(model);

    _agents->RowColor = [this](int row) {
        if (!ErrorAgentInfo)
            return QColor();
        return _agents->RowAt(row) == ErrorAgentInfo ? Color_NG : Color_OK;
    };
    _agents->RowMenu = [this](QMenu& menu, int row) { ScrollViewer_Agent_RightTapped(menu, row); };
    _agents->Bind(*DGrid_Agent);
    DGrid_Agent->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    DGrid_Agent->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DGrid_Agent->View()->horizontalHeader()->setStretchLastSection(true);
    DGrid_Agent->View()->setColumnWidth(AGENT_COLUMN_NAME, 170);
    DGrid_Agent->View()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                         QAbstractItemView::EditKeyPressed);
    // Connected after Bind, since a view gets a new selection model when its model is set. While
    // DrawAgent refills the table, _drawing mutes the handler, which would otherwise act in the
    // middle of the rebuild.
    connect(DGrid_Agent->View()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!_drawing)
            DGrid_Agent_SelectionChanged();
    });
    // A press on a model cell opens its choices at once.
    connect(DGrid_Agent->View(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == AGENT_COLUMN_MODEL && (index.flags() & Qt::ItemIsEditable))
            static_cast<QAbstractItemView*>(DGrid_Agent->View())->edit(index);
    });
    connect(DGrid_Agent->View(), &GridView::EditBegun, this, [this](const QModelIndex& index) {
        if (index.column() != AGENT_COLUMN_MODEL)
            return;
        QTimer::singleShot(0, this, [this] {
            if (auto* choice = DGrid_Agent->View()->findChild<QComboBox*>())
                choice->showPopup();
        });
    });
    // The name's editor is caught as it is made, which may be well after the edit began: a click on the selected
    // cell waits to see whether a second one follows.
    DGrid_Agent->View()->viewport()->installEventFilter(this);
}

QString AgentDesignerDialog::GenerateAgentName(int n)
{
    return DesignerRules::GenerateAgentName(AgentNameList, n);
}

// Rebuilds the rows from the project. With initial set, an agent without a model is given the
// first of the catalogue and becomes the selection; if there are several, the last one wins.
// Otherwise the selection stays on SelectedAgentIndex.
void AgentDesignerDialog::DrawAgent(bool initial)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    models::Project& project = *owner->MyProject();
    auto& agents = project.Assets().Agents();
    if (agents.IsEmpty())
        agents.Add(MakeRef<models::Agent>(std::string("Default")));

    // The table holds plain pointers to these rows, so once the list is cleared it must not be
    // read until SetRows below hands it the new ones.
    AgentInfoList.clear();
    ErrorAgentInfo = nullptr;
    const List<Ref<models::AgentModel>> catalogue = models::AgentModel::Items();
    for (int i = 0; i < agents.Count(); ++i) {
        const Ref<models::Agent>& agent = agents[i];
        auto row = std::make_unique<AgentInfo>();
        row->agent = agent;
        for (const AgentModelInfo& choice : AgentModelInfoList)
            row->agentModelInfoList.push_back({row.get(), choice.value, choice.name});
        if (initial) {
            if (!agent->AgentModel()) {
                if (!catalogue.IsEmpty())
                    agent->SetAgentModel(catalogue.front());
                // Agent_Add_Click does not move the selection itself: an inserted agent that is
                // still without a model becomes selected here.
                SelectedAgentIndex = i;
                SelectedAgent = agent;
            } else if (i == SelectedAgentIndex) {
                SelectedAgent = agent;
            }
        } else if (i == SelectedAgentIndex) {
            SelectedAgent = agent;
        }
        if (!SelectedAgent) {
            SelectedAgentIndex = i;
            SelectedAgent = agent;
        }
        SelectAgentItemName = DesignerRules::CatalogueNameOf(*SelectedAgent);
        // The old ErrorAgentInfo pointed to a destroyed row, so the refused row is found again by
        // its index; -1 stands for no error and matches no row.
        if (i == ErrorAgentRowIndex)
            ErrorAgentInfo = row.get();
        AgentInfoList.push_back(std::move(row));
    }

    std::vector<AgentInfo*> rows;
    for (const auto& row : AgentInfoList)
        rows.push_back(row.get());
    _drawing = true;
    _agents->SetRows(rows);
    _drawing = false;
    fitAgentColumn();
    selectGridRow(*DGrid_Agent, ErrorAgentRowIndex != -1 ? ErrorAgentRowIndex : SelectedAgentIndex);
    // Called by hand because setting a selection that is already in place sends no signal, and the
    // panels need their redraw anyway.
    DGrid_Agent_SelectionChanged();
}

// Takes over the selected row, or keeps the previous agent when no row is selected, and drops what
// belonged to the last selection: its function unit and the error state of its assets.
void AgentDesignerDialog::DGrid_Agent_SelectionChanged()
{
    const int row = selectedGridRow(*DGrid_Agent);
    if (row >= 0 && row < _agents->rowCount()) {
        SelectedAgentIndex = row;
        SelectedAgent = _agents->RowAt(row)->agent;
    }
    if (SelectedAgent)
        SelectAgentItemName = DesignerRules::CatalogueNameOf(*SelectedAgent);
    OldAgentModel = nullptr;
    SelectedAgentModel = nullptr;
    SelectedFunctionUnitIndex = -1;
    SelectedFunctionUnitInfo = nullptr;
    ErrorAssetRowIndex = -1;
    ErrorMemberInfo = nullptr;
    ErrorAsset = false;
    InitErrorAssetState = false;
    ClearErrorMessage(DGrid_Agent);
    OnAgentSelectionChanged();
}

void AgentDesignerDialog::OnAgentSelectionChanged()
{
    ProjectPane* owner = pane();
    if (!SelectAgentItemName || !owner)
        return;
    auto& agents = owner->MyProject()->Assets().Agents();
    if (SelectedAgentIndex < 0 || SelectedAgentIndex >= agents.Count())
        return;
    OldAgentModel = std::move(SelectedAgentModel);
    SelectedAgentModel = std::make_unique<SelectAgentModel>();
    SelectedAgent = agents[SelectedAgentIndex];
    DesignerRules::BindAgentModel(*SelectedAgent, SelectAgentItemName);
    SetAgentProperty(SelectedAgent);
    DrawAsset();
    DrawParameter();
    DrawFunctionUnit();
    if (!SelectedFunctionUnitInfo)
        DrawFunctionUnit_Parameter(nullptr);
    DrawInteractivePassageTable();
}

// Asks before a change and returns true on consent. On refusal keep runs, so that the caller can
// put back the old view. A call made while a question is open returns false without asking or
// calling keep.
QCoro::Task<bool> AgentDesignerDialog::confirmFunctionUnitChange(bool& busy, std::function<void()> keep)
{
    if (busy)
        co_return false;
    busy = true;
    QPointer<AgentDesignerDialog> self(this);
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("AgentDesignerDialog__FunctionUnit_ChangeMessage"));
    const MsgDialog::Result answer = co_await std::move(asking);
    // The dialog may have been destroyed during the wait. The caller's busy flag is a member of
    // it, so the flag must not be touched before this test.
    if (!self)
        co_return false;
    busy = false;
    if (answer != MsgDialog::Result::Ok) {
        keep();
        co_return false;
    }
    ClearErrorMessage(nullptr);
    co_return true;
}

// row is read before the question and not after it, because a redraw in the meantime destroys the
// rows. newName is taken by value so that it lives through the wait.
QCoro::Task<> AgentDesignerDialog::CBox_AgentModel_SelectionChanged(AgentInfo* row, QString newName)
{
    if (!row || row->agent.Get() != SelectedAgent.Get())
        co_return;
    const std::optional<std::string> chosen =
        newName.isEmpty() ? std::nullopt : std::optional<std::string>(newName.toStdString());
    // There is no question for an agent without a model, for the same model chosen again, or when
    // IsChangeAgent says no.
    if (SelectAgentItemName && chosen != SelectAgentItemName && IsChangeAgent(*SelectedAgent)) {
        // Kept, the combo box shows the agent's model again, which has not changed.
        const std::function<void()> keep = [this] { _agents->SetRows(_agents->Rows()); };
        if (!co_await confirmFunctionUnitChange(IsBusyMsgDialogCBox_AgentModel_SelectionChanged, keep))
            co_return;
    }
    SelectAgentItemName = chosen;
    OldAgentModel = nullptr;
    SelectedAgentModel = nullptr;
    SelectedFunctionUnitIndex = -1;
    SelectedFunctionUnitInfo = nullptr;
    OnAgentSelectionChanged();
    _agents->SetRows(_agents->Rows());
}

void AgentDesignerDialog::Agent_Add_Click()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    auto& agents = owner->MyProject()->Assets().Agents();
    // With index 1 of three agents the new one goes in at 2, or at 1 with TopAddAgent set. The
    // clamp covers an index of -1, which with TopAddAgent would be no valid place and becomes 0.
    const int at = std::clamp(TopAddAgent ? SelectedAgentIndex : SelectedAgentIndex + 1, 0, agents.Count());
    agents.Insert(at, MakeRef<models::Agent>(GenerateAgentName(0).toStdString()));
    TopAddAgent = false;
    DrawAgent(true);
}

void AgentDesignerDialog::Agent_Delete_Click()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    auto& agents = owner->MyProject()->Assets().Agents();
    if (SelectedAgentIndex < 0 || SelectedAgentIndex >= agents.Count())
        return;
    DeleteAgentMembers(*agents[SelectedAgentIndex]);
    agents.RemoveAt(SelectedAgentIndex);
    // Row 0 exists even after the last agent is gone, as DrawAgent then adds a default one.
    SelectedAgentIndex = 0;
    DrawAgent(true);
}

void AgentDesignerDialog::Agent_MoveUp_Click()
{
    AgentMoveUpOrDown(-1);
    DrawAgent(true);
}

void AgentDesignerDialog::Agent_MoveDown_Click()
{
    AgentMoveUpOrDown(+1);
    DrawAgent(true);
}

// Moves the agent and lets the selection follow, without a redraw; the callers do that. A step
// past either end is ignored: row 0 with a delta of -1 gives -1.
void AgentDesignerDialog::AgentMoveUpOrDown(int delta)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    auto& agents = owner->MyProject()->Assets().Agents();
    const int to = SelectedAgentIndex + delta;
    if (SelectedAgentIndex < 0 || SelectedAgentIndex >= agents.Count() || to < 0 || to >= agents.Count())
        return;
    agents.Move(SelectedAgentIndex, to);
    SelectedAgentIndex = to;
}

void AgentDesignerDialog::ScrollViewer_Agent_RightTapped(QMenu& menu, int row)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // A press outside the rows offers just the add entry. TopAddAgent then stays set until an add
    // or a later press on a row clears it.
    if (row < 0 || row >= _agents->rowCount()) {
        TopAddAgent = true;
        addMenuItem(menu, QStringLiteral("AgentDesignerDialog__Agent_Add"), &AgentDesignerDialog::Agent_Add_Click);
        return;
    }
    TopAddAgent = false;
    selectGridRow(*DGrid_Agent, row);
    addRowMenu(menu,
               {{{"AgentDesignerDialog__Agent_Add", &AgentDesignerDialog::Agent_Add_Click},
                 {"AgentDesignerDialog__Agent_MoveUp", &AgentDesignerDialog::Agent_MoveUp_Click},
                 {"AgentDesignerDialog__Agent_MoveDown", &AgentDesignerDialog::Agent_MoveDown_Click},
                 {"AgentDesignerDialog__Agent_Delete", &AgentDesignerDialog::Agent_Delete_Click}}},
               DesignerRules::AgentMenuState(row, _agents->rowCount(), owner->MyProject()->Assets().Agents().Count()));
    SelectedAgentIndex = row;
    SelectedAgent = _agents->RowAt(row)->agent;
}

// Validation of agent names

void AgentDesignerDialog::DGrid_Agent_CellEditEnded()
{
    // The edited row is taken to be the selected one, as the delayed call carries no row.
    const int row = selectedGridRow(*DGrid_Agent);
    if (row < 0 || row >= _agents->rowCount())
        return;
    AgentInfo* info = _agents->RowAt(row);
    if (models::OrEmpty(info->agent->Name()).empty()) {
        // Both index and pointer are kept: the index outlives the rebuild of the rows in
        // DrawAgent, while the pointer serves the table until then.
        ErrorAgentRowIndex = row;
        ErrorAgentInfo = info;
        ErrorAgent = true;
        ValidateError = true;
        ViewErrorMessage(DGrid_Agent, AGENT_COLUMN_NAME, ErrorMessageType::Agent, std::nullopt, std::nullopt);
    } else {
        ErrorAgentRowIndex = -1;
        ErrorAgentInfo = nullptr;
        InitErrorAgentState = true;
        ValidateError = false;
        MyErrorMessage->hide();
        Grid_Agent_Error->hide();
    }
    SetupReadOnly(DGrid_Agent, AGENT_COLUMN_NAME, ErrorMessageType::Agent, ValidateError);
    redrawLater(true);
}

} // namespace quorvik::app
