/*
 * Builds the parameter tab and keeps the agent's scope, a list of arcs, in step with the tiles
 * that show it. A press on one of the strip's buttons reaches scopeEvent, which calls the matching
 * handler; the handler replaces the agent's OperationArea and has the tiles and function units
 * redrawn. Tiles are rebuilt on each redraw from the arcs the floor still shows and are packed
 * into lines. Selection lives in two places, the floor's SelectedArcList and the isSelected flag
 * of the tiles, and the handlers clear both. buildParameterTab must run before the drawing
 * methods, which use the widgets it creates.
 */
#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/designer/stacked_area.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

/// A button of the scope strip: a bordered caption that reacts to a press.
QFrame* scopeButton(QLabel*& text, const QString& name, QWidget* parent)
{
    auto* border = new QFrame(parent);
    border->setObjectName(name);
    border->setFrameShape(QFrame::StyledPanel);
    // The object name doubles as the style selector, which confines the border and background to
    // this frame and keeps them off the label inside.
    border->setStyleSheet(
        QStringLiteral("#%1 { border: 1px solid #9e9e9e; border-radius: 3px; background: #fafafa; }").arg(name));
    auto* row = new QHBoxLayout(border);
    row->setContentsMargins(Spacing::MEDIUM, Spacing::TIGHT, Spacing::MEDIUM, Spacing::TIGHT);
    text = new QLabel(border);
    // Plain text keeps a translated caption from being read as markup.
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    return border;
}

} // namespace

// The parameter tab

QWidget* AgentDesignerDialog::buildParameterTab()
{
    // Created without a parent, so whoever receives the returned tab has to take it over.
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabView_Parameter"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    layout->setSpacing(Spacing::SMALL);

    Border_ScopeArcs_Text =
        new QLabel(QStringLiteral("■") + Texts::Get("AgentDesignerDialog__ScopeOfApplication"), tab);
    Border_ScopeArcs_Text->setObjectName(QStringLiteral("Border_ScopeArcs_Text"));
    layout->addWidget(Border_ScopeArcs_Text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::MEDIUM);
    // Each call also fills the label pointer passed first, so the captions can be named and set
    // only after these three lines.
    Border_AllRouteAddBtn = scopeButton(Scope_AddAll_Text, QStringLiteral("Border_AllRouteAddBtn"), tab);
    Border_SelectRouteAddBtn = scopeButton(Scope_AddSelect_Text, QStringLiteral("Border_SelectRouteAddBtn"), tab);
    Border_SelectRouteDeleteBtn = scopeButton(Scope_Delete_Text, QStringLiteral("Border_SelectRouteDeleteBtn"), tab);
    Scope_AddAll_Text->setObjectName(QStringLiteral("Scope_AddAll_Text"));
    Scope_AddSelect_Text->setObjectName(QStringLiteral("Scope_AddSelect_Text"));
    Scope_Delete_Text->setObjectName(QStringLiteral("Scope_Delete_Text"));
    Scope_AddAll_Text->setText(Texts::Get("AgentDesignerDialog__Scope_AddAll"));
    Scope_AddSelect_Text->setText(Texts::Get("AgentDesignerDialog__Scope_AddSelect"));
    Scope_Delete_Text->setText(Texts::Get("AgentDesignerDialog__Scope_Delete"));
    Border_AllRouteAddBtn->setToolTip(Texts::Get("AgentDesignerDialog__Scope_AddAllTip"));
    Border_SelectRouteAddBtn->setToolTip(Texts::Get("AgentDesignerDialog__Scope_AddSelectTip"));
    Border_SelectRouteDeleteBtn->setToolTip(Texts::Get("AgentDesignerDialog__Scope_DeleteTip"));
    for (QFrame* button : {Border_AllRouteAddBtn, Border_SelectRouteAddBtn, Border_SelectRouteDeleteBtn}) {
        // The frames have no click signal of their own, so their events are watched by the dialog.
        // A press on the caption gets there too, because a plain QLabel leaves mouse presses to
        // its parent.
        button->installEventFilter(this);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    Border_ScopeArcs = new QFrame(tab);
    Border_ScopeArcs->setObjectName(QStringLiteral("Border_ScopeArcs"));
    Border_ScopeArcs->setFrameShape(QFrame::StyledPanel);
    auto* scroll = new QScrollArea(Border_ScopeArcs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Needs no parent here, since setWidget below hands it to the scroll area.
    Grid_RowsScopeArcs = new QWidget;
    Grid_RowsScopeArcs->setObjectName(QStringLiteral("Grid_RowsScopeArcs"));
    _scopeLines = new QGridLayout(Grid_RowsScopeArcs);
    _scopeLines->setContentsMargins(Spacing::SMALL, Spacing::SMALL, Spacing::SMALL, Spacing::SMALL);
    _scopeLines->setSpacing(0);
    // Keeps the tiles together in the top left corner; otherwise a few tiles would be spread over
    // the whole area.
    _scopeLines->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(Grid_RowsScopeArcs);
    auto* scopeLayout = new QVBoxLayout(Border_ScopeArcs);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->addWidget(scroll);
    Border_ScopeArcs->setMinimumHeight(90);
    layout->addWidget(Border_ScopeArcs, 1);

    // This notice and the unit grid below take turns: DrawScopeArcs shows one and hides the other.
    Grid_FunctionUnit_None = new QWidget(tab);
    Grid_FunctionUnit_None->setObjectName(QStringLiteral("Grid_FunctionUnit_None"));
    auto* none = new QVBoxLayout(Grid_FunctionUnit_None);
    none->addWidget(new QLabel(Texts::Get("AgentDesignerDialog__FunctionUnit_None"), Grid_FunctionUnit_None));
    layout->addWidget(Grid_FunctionUnit_None);

    Grid_FunctionUnit_Border = new QWidget(tab);
    Grid_FunctionUnit_Border->setObjectName(QStringLiteral("Grid_FunctionUnit_Border"));
    auto* units = new QVBoxLayout(Grid_FunctionUnit_Border);
    units->setContentsMargins(0, 0, 0, 0);
    units->setSpacing(Spacing::SMALL);
    FunctionUnit_Text =
        new QLabel(QStringLiteral("■") + Texts::Get("AgentDesignerDialog__FunctionUnit"), Grid_FunctionUnit_Border);
    FunctionUnit_Text->setObjectName(QStringLiteral("FunctionUnit_Text"));
    units->addWidget(FunctionUnit_Text);
    // The parameters of the chosen unit stand below the grid of places.
    DGrid_FunctionUnit = new ExDataGridTemplateControl(Grid_FunctionUnit_Border);
    DGrid_FunctionUnit->setObjectName(QStringLiteral("DGrid_FunctionUnit"));
    DGrid_FunctionUnit->setMinimumHeight(120);
    // The stretch factors share spare height two to three: of 500 spare pixels, about 200 go to
    // the grid and 300 to the parameters, minimum sizes aside.
    units->addWidget(DGrid_FunctionUnit, 2);
    QScrollArea* parameters =
        MakeStackedArea(StackPanel_FunctionUnit_Parameter, QStringLiteral("StackPanel_FunctionUnit_Parameter"),
                        Grid_FunctionUnit_Border);
    units->addWidget(parameters, 3);
    Grid_FunctionUnit_Border->hide();
    layout->addWidget(Grid_FunctionUnit_Border, 3);
    // Comes last because the table can be bound only once DGrid_FunctionUnit exists.
    bindFunctionUnitTable();
    return tab;
}

// Follows the present width of AgentBorder, so a redraw after a resize may break the lines
// elsewhere.
int AgentDesignerDialog::MaxScopeArcsTotalWidth() const
{
    return AgentBorder->width() - SCOPE_ARCS_WIDTH_MINUS;
}

// Decides from the chosen model whether the tab is offered at all, then redraws its content.
// Without a chosen item or an agent everything stays as it was.
void AgentDesignerDialog::DrawParameter()
{
    if (!SelectAgentItemName || !SelectedAgent)
        return;
    // The agent's own model serves while its name matches the chosen item; for any other choice
    // the catalogue is asked.
    const Ref<models::AgentModel> model =
        SelectedAgent->AgentModel() && SelectedAgent->AgentModel()->Name() == SelectAgentItemName
            ? SelectedAgent->AgentModel()
            : DesignerRules::CatalogueModel(SelectAgentItemName);
    const bool area = model && model->Parameters() && model->Parameters()->Area;
    const int parameterTab = AgentDesignerDialog_TabView->indexOf(TabView_Parameter);
    AgentDesignerDialog_TabView->setTabVisible(parameterTab, area);
    // A model without an area has its parameter tab hidden, so the asset tab is brought to the
    // front instead.
    if (!area)
        AgentDesignerDialog_TabView->setCurrentWidget(TabView_Asset);
    DrawScopeArcs();
    DrawFunctionUnit();
}

// Rebuilds the tiles from the agent's scope. Without a project pane it changes nothing; without an
// agent or a scope it still clears the old tiles and leaves the notice showing.
void AgentDesignerDialog::DrawScopeArcs()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    LayoutPane* floor = owner->MyLayoutPane();
    ClearArcNodeList(floor);
    // Reset before the lines are destroyed, as it points at one of them.
    ActiveRowDefinitionInfo = nullptr;
    ScopeArcsInfoList.clear();
    _scopeRows.clear();
    // takeAt only detaches an item from the layout, so both the widget and the item have to be
    // deleted here. Index 0 is taken each time because the rest move up.
    while (QLayoutItem* item = _scopeLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The state without units is set first, so that the early return below leaves the notice
    // visible.
    Grid_FunctionUnit_None->show();
    Grid_FunctionUnit_Border->hide();
    if (!SelectedAgent || !SelectedAgent->OperationArea())
        return;
    const List<Ref<models::Arc>>& scope = *SelectedAgent->OperationArea();
    // Units are offered only for a scope with at least one arc and an agent whose model has units.
    if (!scope.IsEmpty() && SelectedAgent->AgentModel() && !SelectedAgent->AgentModel()->Units().IsEmpty()) {
        Grid_FunctionUnit_None->hide();
        Grid_FunctionUnit_Border->show();
    }
    ScopeArcsRowDefinitionInfo* line = nullptr;
    for (const Ref<models::Arc>& arc : scope) {
        // An arc of the scope that the floor no longer shows gets no tile.
        ArcLinkElement* view = nullptr;
        // Arcs are matched by identity, not by content. With no floor no view is found, so no tile
        // is made.
        if (floor)
            for (const QPointer<ArcLinkElement>& candidate : floor->ArcLinkElements)
                if (candidate && candidate->MyArc().Get() == arc.Get()) {
                    view = candidate;
                    break;
                }
        if (!view)
            continue;
        // Both limits are tested before the tile is added, so a line may run past the width. With
        // a limit of 500, a line at 490 still takes one more tile if its count allows, and the
        // next arc opens a new line.
        if (!line || line->GetScopeArcsNumber() >= MAX_SCOPE_ARCS_NUMBER ||
            line->GetTotalWidth() >= MaxScopeArcsTotalWidth()) {
            _scopeRows.push_back(std::make_unique<ScopeArcsRowDefinitionInfo>(*_scopeLines));
            line = _scopeRows.back().get();
            ActiveRowDefinitionInfo = line;
        }
        // The tile's position is the count of tiles already in the line, so it must be read before
        // AddScopeArcsInfo.
        auto tile = std::make_unique<ScopeArcsInfo>(*view, line->GetScopeArcsNumber(), this);
        tile->GetBorder()->setToolTip(Texts::Get("AgentDesignerDialog__ScopeTileTip"));
        line->AddScopeArcsInfo(*tile);
        ScopeArcsInfoList.push_back(std::move(tile));
    }
}

// Empties the floor's node selection and calls SetLineStyle without arguments on each view that
// still has an arc. The arc selection is left alone; ClearArcList handles that.
void AgentDesignerDialog::ClearArcNodeList(LayoutPane* floor)
{
    if (!floor)
        return;
    floor->ClearSelectedNodes();
    for (const QPointer<ArcLinkElement>& view : floor->ArcLinkElements)
        if (view && view->MyArc())
            view->SetLineStyle();
}

// Takes the selection off the tiles first, since the floor's list is what tells which tiles to
// look for, and empties the list last.
void AgentDesignerDialog::ClearArcList(LayoutPane* floor)
{
    if (!floor || floor->SelectedArcList.empty())
        return;
    for (const Ref<models::Arc>& arc : floor->SelectedArcList)
        for (const auto& tile : ScopeArcsInfoList)
            if (tile->GetArc().Get() == arc.Get()) {
                tile->ClearSelected();
                break;
            }
    floor->SelectedArcList.clear();
}

int AgentDesignerDialog::GetSelectedArcNumber() const
{
    return static_cast<int>(
        std::ranges::count_if(ScopeArcsInfoList, [](const auto& tile) { return tile->isSelected; }));
}

void AgentDesignerDialog::Border_SelectRouteAddBtn_PointerPressed()
{
    LayoutPane* floor = layoutPane();
    if (!floor || floor->SelectedArcList.empty() || !SelectedAgent)
        return;
    // An empty result means there is no new scope to set, so the redraw is skipped. The floor's
    // selection is cleared in either case.
    if (std::optional<List<Ref<models::Arc>>> scope =
            DesignerRules::AddScopeArcs(*SelectedAgent, floor->SelectedArcList)) {
        SelectedAgent->SetOperationArea(std::move(scope));
        DrawScopeArcs();
        DrawFunctionUnit();
    }
    ClearArcList(floor);
}

// Replaces the scope with the arcs the floor shows instead of adding to it. Arcs of the old scope
// that are no longer on the floor drop out, and a floor without arcs gives an empty scope.
void AgentDesignerDialog::Border_AllRouteAddBtn_PointerPressed()
{
    LayoutPane* floor = layoutPane();
    if (!floor || !SelectedAgent)
        return;
    List<Ref<models::Arc>> scope;
    for (const QPointer<ArcLinkElement>& view : floor->ArcLinkElements)
        if (view && view->MyArc())
            scope.push_back(view->MyArc());
    SelectedAgent->SetOperationArea(std::move(scope));
    DrawScopeArcs();
    DrawFunctionUnit();
    ClearArcList(floor);
}

void AgentDesignerDialog::Border_SelectRouteDeleteBtn_PointerPressed()
{
    if (!SelectedAgent || !SelectedAgent->OperationArea())
        return;
    LayoutPane* floor = layoutPane();
    // Collected as identities before DrawScopeArcs destroys the tiles they are read from.
    std::vector<const models::Arc*> removed;
    for (const auto& tile : ScopeArcsInfoList) {
        if (!tile->isSelected)
            continue;
        // The arc also leaves the floor's selection; otherwise a following press on the add button
        // would put it straight back.
        if (floor && !floor->SelectedArcList.empty())
            std::erase_if(floor->SelectedArcList,
                          [&](const Ref<models::Arc>& arc) { return arc.Get() == tile->GetArc().Get(); });
        tile->ClearSelected();
        removed.push_back(tile->GetArc().Get());
    }
    // The reduced list is worked out from the present scope before SetOperationArea replaces it.
    SelectedAgent->SetOperationArea(DesignerRules::RemoveScopeArcs(*SelectedAgent, removed));
    DrawScopeArcs();
    DrawFunctionUnit();
}

// Returns true only for a press, which is then used up. Enter and leave merely change the cursor
// and go on to the frame.
bool AgentDesignerDialog::scopeEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool button = watched == Border_AllRouteAddBtn || watched == Border_SelectRouteAddBtn ||
                        watched == Border_SelectRouteDeleteBtn;
    if (button) {
        auto* frame = static_cast<QFrame*>(watched);
        if (type == QEvent::Enter) {
            // The delete button shows the hand only when at least one tile is selected. This is
            // decided on entering, so a selection changed while the pointer rests there shows at
            // the next entry.
            const bool hand = watched != Border_SelectRouteDeleteBtn || GetSelectedArcNumber() != 0;
            frame->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (type == QEvent::Leave) {
            frame->setCursor(Qt::ArrowCursor);
        } else if (type == QEvent::MouseButtonPress) {
            if (watched == Border_AllRouteAddBtn)
                Border_AllRouteAddBtn_PointerPressed();
            else if (watched == Border_SelectRouteAddBtn)
                Border_SelectRouteAddBtn_PointerPressed();
            else
                Border_SelectRouteDeleteBtn_PointerPressed();
            return true;
        }
        return false;
    }
    return false;
}

} // namespace quorvik::app
