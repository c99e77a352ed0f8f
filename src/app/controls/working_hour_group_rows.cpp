/*
 * Builds the list of teams in a dialog as an indented tree of rows and handles folding, hovering
 * and ticking on it. CreateWorkingHourGroupInfoDic must run first: it records the children of each
 * team, and the row builder, the folding and the unticking look teams up there.
 * CreateWorkingHourGroupRowInfo then orders the teams and makes a record with its widgets for each
 * team it places. Mouse events on those widgets come in through eventFilter, while a check box
 * reports through its clicked signal. Folding hides or shows rows and keeps _listHeight in step.
 */
#include "app/controls/dialog_bases.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "models/document/assets/member.h"
#include "models/document/masters/masters.h"
#include "models/document/project.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <algorithm>

namespace quorvik::app {
namespace {

constexpr int FOLD_COLUMN_WIDTH = 20;
const QColor HOVER_BACKGROUND(221, 221, 255, 170);
const QColor HOVER_BORDER(170, 170, 255, 170);

QString nameOf(const models::WorkingHourGroup& group)
{
    return QString::fromStdString(group.Name().value_or(std::string()));
}

} // namespace

// Rebuilds the index of children from the project. _infos owns the records, while the map and the
// child lists hold plain pointers to them; these stay valid as _infos grows, because each record
// has its own allocation.
void AbstractAttributeSubDialog::CreateWorkingHourGroupInfoDic(const models::Project& project)
{
    _infos.clear();
    _infoByGroup.clear();
    auto recordOf = [this](WorkingHourGroup& group) {
        auto found = _infoByGroup.find(&group);
        if (found != _infoByGroup.end())
            return found->second;
        auto& info = _infos.emplace_back(std::make_unique<WorkingHourGroupInfo>());
        info->whg = &group;
        _infoByGroup[&group] = info.get();
        return info.get();
    };
    // Every team keeps one record, also one listed before its parent.
    for (const auto& group : project.Masters().WorkingHourGroups()) {
        // With a child listed before its parent, the child's turn makes both records, and the
        // parent's own turn finds its record already there, children included.
        WorkingHourGroupInfo* info = recordOf(*group);
        if (const Ptr<WorkingHourGroup> parent = group->Parent())
            recordOf(*parent)->childWhgList.push_back(info);
    }
}

// One DEFAULT_MARGIN_WIDTH for each ancestor: none for a top team, two for a grandchild.
int AbstractAttributeSubDialog::GetMarginLeft(const WorkingHourGroup& group)
{
    int margin = 0;
    for (Ptr<WorkingHourGroup> parent = group.Parent(); parent; parent = parent->Parent())
        margin += DEFAULT_MARGIN_WIDTH;
    return margin;
}

std::vector<AbstractAttributeSubDialog::WorkingHourGroup*> AbstractAttributeSubDialog::WorkingHourGroupList() const
{
    std::vector<WorkingHourGroup*> groups;
    for (const auto& row : _rows)
        groups.push_back(row->whg);
    return groups;
}

// Reads viewParentCBox and the fold widgets to decide what goes into the layouts, so these must be
// set before the call.
void AbstractAttributeSubDialog::WorkingHourGroupRowInfo::CreateRow()
{
    auto* cells = new QHBoxLayout(columnCBoxGrid);
    cells->setContentsMargins(5, 2, 5, 2);
    cells->setSpacing(Spacing::SMALL);
    // The box is hidden rather than left out, since unticking reaches into the chk of a row
    // without asking whether it is shown.
    if (!viewParentCBox)
        chk->hide();
    else
        cells->addWidget(chk);
    cells->addWidget(tb, 1);
    auto* row = new QHBoxLayout(rowGrid);
    // The row's own contents margins carry its indent; the layout adds none of its own.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (columnFoldingGrid != nullptr) {
        auto* fold = new QHBoxLayout(columnFoldingGrid);
        fold->setContentsMargins(0, 0, 0, 0);
        if (foldingTBlock != nullptr)
            fold->addWidget(foldingTBlock, 0, Qt::AlignCenter);
        row->addWidget(columnFoldingGrid);
    }
    row->addWidget(columnCBoxGrid, 1);
}

void AbstractAttributeSubDialog::CreateWorkingHourGroupRowInfo(const models::Project& project, QWidget& grid, int& row,
                                                               bool viewParentCBox)
{
    _grid = &grid;
    // The records go before their widgets, so that an event sent while a widget is being deleted
    // finds no record in eventFilter that points to it.
    _rows.clear();
    _activeRow = nullptr;
    for (QWidget* child : grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    delete grid.layout();
    auto* layout = new QVBoxLayout(&grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top teams first, then each team straight after its parent, so that of two siblings the one listed last
    // comes first. A team whose parent has no place yet waits for the next round; every team gets a row.
    const auto& groups = project.Masters().WorkingHourGroups();
    std::vector<WorkingHourGroup*> order;
    for (const auto& group : groups)
        if (!group->Parent())
            order.push_back(group.Get());
    std::vector<WorkingHourGroup*> waiting;
    for (const auto& group : groups)
        if (group->Parent())
            waiting.push_back(group.Get());
    // With top teams A and B and A's children a1 and a2 in that order, a1 goes in after A, then a2
    // does too, which gives A, a2, a1, B. A child of a1 lands right behind a1, so subtrees stay
    // together.
    while (!waiting.empty()) {
        std::vector<WorkingHourGroup*> later;
        for (WorkingHourGroup* group : waiting) {
            const auto parent = std::ranges::find(order, group->Parent().Get());
            if (parent == order.end())
                later.push_back(group);
            else
                order.insert(parent + 1, group);
        }
        // A round that places nobody would repeat forever, as with parents that form a ring, so it
        // ends the loop; teams still waiting then are not in order and get no row.
        if (later.size() == waiting.size())
            break;
        waiting = std::move(later);
    }

    for (WorkingHourGroup* group : order) {
        auto& info = *_infoByGroup.at(group);
        auto record = std::make_unique<WorkingHourGroupRowInfo>();
        WorkingHourGroupRowInfo& r = *record;
        r.whg = group;
        r.rowGrid = new QWidget(&grid);
        r.rowGrid->setFixedHeight(DEFAULT_GRID_HEIGHT);
        r.columnCBoxGrid = new QFrame(r.rowGrid);
        r.columnCBoxGrid->setAttribute(Qt::WA_Hover);
        r.columnCBoxGrid->installEventFilter(this);
        r.chk = new ExtCheckBox(r.columnCBoxGrid);
        r.chk->setObjectName(CBOX_WORKINGHOURSGROUP_KEY + QString::number(WorkingHourGroupsNumber()));
        r.chk->setContentsMargins(5, 2, 5, 2);
        r.tb = new QLabel(nameOf(*group), r.columnCBoxGrid);
        r.tb->setTextFormat(Qt::PlainText);
        r.tb->setContentsMargins(Spacing::SMALL, 0, 0, 0);
        r.tb->installEventFilter(this);
        WorkingHourGroupRowInfo* raw = &r;
        // setChecked does not send clicked, so unticking relatives in code does not run this
        // handler for them.
        connect(r.chk, &QCheckBox::clicked, this, [this, raw] { ClickCheckBox(*raw); });
        SetDefaultWorkingHourGroupRow(r, *group);
        ++row;
        r.rowGrid->setObjectName(GRID_ROW_NAME_KEY + QString::number(row));

        if (!group->Parent()) {
            if (!viewParentCBox && info.existChild()) {
                r.viewParentCBox = false;
                r.tb->setContentsMargins(0, 8, 0, 8);
            }
        } else {
            // The fold column in front stands for the first step of indent: a child of a top team
            // gets margin 0 here, a grandchild one DEFAULT_MARGIN_WIDTH.
            r.rowGrid->setContentsMargins(GetMarginLeft(*group) - DEFAULT_MARGIN_WIDTH, 0, 0, 0);
            r.columnFoldingGrid = new QWidget(r.rowGrid);
            r.columnFoldingGrid->setFixedWidth(FOLD_COLUMN_WIDTH);
            // A team without children keeps the empty column, so its cells start at the same place
            // as those of its siblings.
            if (info.existChild()) {
                r.foldingTBlock = new QLabel(TBLOCK_FOLDING_MINUS, r.columnFoldingGrid);
                r.foldingTBlock->setCursor(Qt::PointingHandCursor);
                r.foldingTBlock->setToolTip(Texts::Get("AbstractAttributeSubDialog__Fold"));
                r.foldingTBlock->installEventFilter(this);
                if (!viewParentCBox) {
                    r.viewParentCBox = false;
                    r.tb->setContentsMargins(0, 8, 0, 8);
                }
            }
        }
        r.CreateRow();
        layout->addWidget(r.rowGrid);

        const bool selected = [&] {
            if (SelectAssignments == nullptr || SelectAssignments->empty())
                return false;
            const models::DocumentObject* first = SelectAssignments->front();
            if (first == group)
                return true;
            const auto* member = dynamic_cast<const models::Member*>(first);
            return member != nullptr && member->WorkingHourGroup().Get() == group;
        }();
        // The first row is the fallback; a later row replaces it when its team is the selected
        // one.
        if (_activeRow == nullptr || selected)
            _activeRow = &r;
        _rows.push_back(std::move(record));
    }
    layout->addStretch(1);
    _listHeight = DEFAULT_GRID_HEIGHT * WorkingHourGroupsNumber();
}

AbstractAttributeSubDialog::WorkingHourGroupRowInfo*
AbstractAttributeSubDialog::rowOf(const WorkingHourGroup& group) const
{
    for (const auto& row : _rows)
        if (row->whg == &group)
            return row.get();
    return nullptr;
}

// Hides or shows the rows below a team but not the team's own. Unfolding opens the whole subtree,
// whatever was folded inside it before, which is why the inner marks go back to minus.
void AbstractAttributeSubDialog::ChangeGridAccordion(const WorkingHourGroup& group, bool fold)
{
    // A loop over the subtree rather than a recursion: the depth comes from the project.
    std::vector<const WorkingHourGroup*> pending{&group};
    while (!pending.empty()) {
        const WorkingHourGroup* current = pending.back();
        pending.pop_back();
        const WorkingHourGroupInfo& info = *_infoByGroup.at(current);
        for (auto child = info.childWhgList.rbegin(); child != info.childWhgList.rend(); ++child) {
            if (WorkingHourGroupRowInfo* row = rowOf(*(*child)->whg)) {
                // A height is taken off just for rows not yet hidden. If B, a child of A, has two
                // leaves, folding B takes off two heights and folding A then one more, for B;
                // unfolding A gives back all three.
                if (fold && !row->rowGrid->isHidden()) {
                    row->rowGrid->hide();
                    _listHeight -= DEFAULT_GRID_HEIGHT;
                } else if (!fold && !!row->rowGrid->isHidden()) {
                    row->rowGrid->show();
                    _listHeight += DEFAULT_GRID_HEIGHT;
                }
                if (!fold && row->foldingTBlock != nullptr)
                    row->foldingTBlock->setText(TBLOCK_FOLDING_MINUS);
            }
            pending.push_back((*child)->whg);
        }
    }
}

void AbstractAttributeSubDialog::PressFoldMark(WorkingHourGroupRowInfo& row)
{
    if (row.foldingTBlock == nullptr)
        return;
    // The text of the mark serves as the fold state: minus means the subtree is open.
    const bool fold = row.foldingTBlock->text() == TBLOCK_FOLDING_MINUS;
    row.foldingTBlock->setText(fold ? TBLOCK_FOLDING_PLUS : TBLOCK_FOLDING_MINUS);
    ChangeGridAccordion(*row.whg, fold);
}

void AbstractAttributeSubDialog::ClickCheckBox(WorkingHourGroupRowInfo& row)
{
    TBlock_WorkingHourGroup_PointerPressed(row.tb);
    if (row.chk->isChecked()) {
        ChangeAllChecked(*row.whg);
        if (SelectAssignments != nullptr)
            SelectAssignments->push_back(row.whg);
    } else if (SelectAssignments != nullptr) {
        const auto found = std::ranges::find(*SelectAssignments, row.whg);
        if (found != SelectAssignments->end())
            SelectAssignments->erase(found);
    }
}

// Keeps a team from being ticked along with an ancestor or descendant; siblings and the team's own
// box are left alone.
void AbstractAttributeSubDialog::ChangeAllChecked(const WorkingHourGroup& group)
{
    ChangeParentAllChecked(group);
    ChangeChildAllChecked(group);
}

void AbstractAttributeSubDialog::ChangeParentAllChecked(const WorkingHourGroup& group)
{
    for (Ptr<WorkingHourGroup> parent = group.Parent(); parent; parent = parent->Parent())
        if (WorkingHourGroupRowInfo* row = rowOf(*parent)) {
            row->chk->setChecked(false);
            // highlight keeps the frame of a row whose IsFocus is set, so the flag has to go
            // together with the tick.
            row->chk->IsFocus = false;
        }
}

void AbstractAttributeSubDialog::ChangeChildAllChecked(const WorkingHourGroup& group)
{
    std::vector<const WorkingHourGroup*> pending{&group};
    while (!pending.empty()) {
        const WorkingHourGroup* current = pending.back();
        pending.pop_back();
        for (const WorkingHourGroupInfo* child : _infoByGroup.at(current)->childWhgList) {
            for (const auto& row : _rows)
                if (row->whg == child->whg) {
                    row->chk->setChecked(false);
                    row->chk->IsFocus = false;
                }
            pending.push_back(child->whg);
        }
    }
}

// HexArgb is needed to keep the transparency: HOVER_BACKGROUND becomes #aaddddff, with its alpha
// of 170 as aa in front. Leaving a row clears the frame unless the row's check box has IsFocus
// set.
void AbstractAttributeSubDialog::highlight(WorkingHourGroupRowInfo& row, bool on)
{
    if (on)
        row.columnCBoxGrid->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border: 1px solid %2; "
                           "border-radius: 5px; }")
                .arg(HOVER_BACKGROUND.name(QColor::HexArgb), HOVER_BORDER.name(QColor::HexArgb)));
    else if (!row.chk->IsFocus)
        row.columnCBoxGrid->setStyleSheet(QString());
}

bool AbstractAttributeSubDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (const auto& row : _rows) {
        if (watched == row->columnCBoxGrid && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
            highlight(*row, event->type() == QEvent::Enter);
            break;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == row->foldingTBlock) {
                PressFoldMark(*row);
                // The press ends here and does not travel on to the widgets behind the mark.
                return true;
            }
            if (watched == row->tb) {
                TBlock_WorkingHourGroup_PointerPressed(row->tb);
                break;
            }
        }
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

} // namespace quorvik::app
