/*
 * Builds tables whose cells are widgets of their own and connects those widgets to the dialog that
 * owns the table. A caller frames the dialog, makes an empty grid, fills its rows with text and
 * choice cells, and then routes menus and row drags to its own callbacks. The functions share no
 * state: what they need sits in the grid, in its cells or in the captured callbacks. A cell's menu
 * route keeps the row number it was given, so rows must be built again after their order changes.
 */
#include "app/masters/master_grid.h"

#include "app/controls/dialog_bases.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace quorvik::app::MasterGrid {
namespace {

constexpr int ROW_HEIGHT = 30;

/// Tells its owner each time the watched widget gets the focus.
class FocusInWatcher : public QObject
{
public:
    // As a child of the widget the watcher is deleted with it, so OnFocusIn need not keep the
    // pointer.
    FocusInWatcher(QWidget& widget, std::function<void()> run) : QObject(&widget), _run(std::move(run))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            _run();
        // The callback has run before the widget handles the event. The base class returns false,
        // so the event still reaches the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _run;
};

} // namespace

QVBoxLayout* FrameGridDialog(FloatingDialogBase& dialog, const QString& titleId, std::function<void()> close)
{
    dialog.SetUpFrame({.titleId = titleId, .resizable = true}, std::move(close));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    return layout;
}

// Starts without rows. Row headers become movable only through RouteRowDrag.
QTableWidget* MakeGrid(QWidget* parent, const QString& objectName, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every cell is a box or a choice of its own: Tab walks them along the row, not the grid's current cell.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for the row numbers from the start, so that the first rows do not push the columns out.
    grid->verticalHeader()->setMinimumWidth(grid->fontMetrics().horizontalAdvance(QStringLiteral("999")) +
                                            2 * Spacing::MEDIUM);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// To be called once the headers are set: with a width of 60 and a header that needs 85, the column
// gets 85.
void FitColumn(QTableWidget& grid, int column, int width)
{
    grid.setColumnWidth(column, std::max(width, grid.horizontalHeader()->sectionSizeHint(column)));
}

// Adds up the frame, the row header and the columns, so the column widths must be set before.
void FitWidth(QTableWidget& grid)
{
    int width = 2 * grid.frameWidth() +
                std::max(grid.verticalHeader()->minimumWidth(), grid.verticalHeader()->sizeHint().width()) +
                Spacing::SMALL;
    for (int column = 0; column < grid.columnCount(); ++column)
        width += std::max(grid.columnWidth(column), grid.horizontalHeader()->sectionSizeHint(column));
    // The minimum is only ever raised, never lowered.
    grid.setMinimumWidth(std::max(grid.minimumWidth(), width));
}

// The box is filled before the caller can connect to it, so the filling reaches none of the
// caller's handlers. It has no parent yet; the caller must place it in a cell or a layout that
// takes it over.
ExTextBoxControl* FilledBox(const QString& text, ValidationType validation, bool blankAllowed)
{
    auto* box = new ExTextBoxControl;
    box->SetValidation(validation);
    box->SetBlankAllowed(blankAllowed);
    box->SetRestoreVisible(false);
    box->SetOriginText(text);
    box->SetFirstSet(true);
    box->SetText(text);
    return box;
}

ExTextBoxControl* TextCell(QTableWidget& grid, int row, int column, const QString& text, ValidationType validation,
                           bool blankAllowed)
{
    ExTextBoxControl* box = FilledBox(text, validation, blankAllowed);
    // The grid takes ownership of the box and deletes a widget that was in the cell before.
    grid.setCellWidget(row, column, box);
    return box;
}

void FocusForTyping(QTableWidget& grid, int row, int column)
{
    // Null for a combo box, an empty cell or a row out of range; the call then does nothing.
    auto* box = qobject_cast<ExTextBoxControl*>(grid.cellWidget(row, column));
    if (!box)
        return;
    grid.scrollTo(grid.model()->index(row, column));
    box->TextBox()->setFocus(Qt::OtherFocusReason);
    box->TextBox()->selectAll();
}

QComboBox* ChoiceCell(QTableWidget& grid, int row, int column, const std::vector<std::pair<int, QString>>& choices,
                      int key)
{
    auto* combo = new QComboBox;
    for (const auto& [value, text] : choices)
        combo->addItem(text, value);
    // Adding the first item selects it, so the choice is set afterwards. A key that is not among
    // the choices gives index -1 and leaves the combo box blank instead of showing a wrong entry.
    combo->setCurrentIndex(combo->findData(key));
    grid.setCellWidget(row, column, combo);
    return combo;
}

void RouteContextMenu(QWidget& cell, QTableWidget& grid, int row, const std::function<void(int, QPoint)>& open)
{
    QWidget* target = &cell;
    // A right click in a text cell lands on the inner text box, so the policy is set there; it
    // also replaces that box's own edit menu.
    if (auto* box = qobject_cast<ExTextBoxControl*>(&cell))
        target = box->TextBox();
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row is captured by value and stays the same even if the cell's row changes later.
    QObject::connect(target, &QWidget::customContextMenuRequested, &grid, [target, &grid, row, open](QPoint at) {
        open(row, grid.viewport()->mapFromGlobal(target->mapToGlobal(at)));
    });
}

// Looks the row up at the moment of the click, unlike RouteContextMenu with its fixed row.
void RouteGridContextMenu(QTableWidget& grid, const std::function<void(int, QPoint)>& open)
{
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&grid, &QWidget::customContextMenuRequested, &grid, [&grid, open](QPoint at) {
        const QPoint inViewport = grid.viewport()->mapFromParent(at);
        open(grid.rowAt(inViewport.y()), inViewport);
    });
}

void RouteRowDrag(QTableWidget& grid, const std::function<void(int from, int to)>& moved)
{
    QHeaderView* header = grid.verticalHeader();
    header->setSectionsMovable(true);
    header->setToolTip(Texts::Get("MasterGrid__DragRow"));
    // The signal gives visual positions. As each drag is undone at once, these equal the row
    // numbers. Dragging row 0 of A B C D to place 2 shows B C A D; the move from 2 to 0 restores A
    // B C D, and the owner gets moved(0, 2).
    QObject::connect(header, &QHeaderView::sectionMoved, &grid, [header, moved](int, int from, int to) {
        {
            // The rows are rebuilt from the moved list; the header keeps no order of its own.
            const QSignalBlocker blocker(header);
            // Unblocked, this move would emit sectionMoved again and call this handler without
            // end. The block ends before the owner is called, so the header signals normally while
            // the rows are rebuilt.
            header->moveSection(to, from);
        }
        if (from != to)
            moved(from, to);
    });
}

void ExecMenu(std::unique_ptr<QMenu> menu, QWidget& anchor, QPoint at)
{
    // A menu without items is not shown; the unique_ptr deletes it here.
    if (!menu || menu->isEmpty())
        return;
    // The menu runs on its own, so that a command which rebuilds the rows never deletes the cell that opened it
    // while that cell is still handling its click.
    QMenu* shown = menu.release();
    // From release on, this attribute is what frees the menu. popup returns at once, before the
    // user has chosen anything.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(anchor.mapToGlobal(at));
}

QAction* AddItem(QMenu& menu, const char* id, bool enabled, std::function<void()> run)
{
    QAction* item = menu.addAction(Texts::Get(id));
    item->setEnabled(enabled);
    // With the menu as context, the connection ends when the menu is deleted.
    QObject::connect(item, &QAction::triggered, &menu, std::move(run));
    return item;
}

std::vector<ExTextBoxControl*> GetExTextBoxControlList(const QTableWidget& grid)
{
    std::vector<ExTextBoxControl*> boxes;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            if (auto* box = qobject_cast<ExTextBoxControl*>(grid.cellWidget(row, column)))
                boxes.push_back(box);
    return boxes;
}

// Counts all texts first, then judges. If one of two boxes reading "A" is changed to "C", both
// texts occur once and both marks can go. Boxes that still share a text are left untouched, not
// marked. Pass only boxes whose texts must differ from each other, since an equal text in another
// column would count as a clash.
void ClearResolvedDuplicates(const std::vector<ExTextBoxControl*>& boxes)
{
    std::map<QString, int> uses;
    for (const ExTextBoxControl* box : boxes)
        ++uses[box->LiveText()];
    for (ExTextBoxControl* box : boxes)
        if (uses[box->LiveText()] == 1 && box->TextBox()->ExecValidation())
            box->SetVerified(true);
}

void OnFocusIn(QWidget& widget, std::function<void()> run)
{
    new FocusInWatcher(widget, std::move(run));
}

void GiveBackBlankNames(ExTextBoxControl& box)
{
    // The same rule that AcceptName applies, so box and entry agree on which names are refused.
    box.SetCheck(&MasterRules::IsStorableName, Texts::Get("ExTextBoxControl__ExpectsText"));
    box.SetRefusedOnLeave(RefusedOnLeave::GiveBack);
    // A row has the height of its boxes: what a box says of its text lies over the rows below.
    box.SetNoteFloating(true);
}

void MarkRefused(ExTextBoxControl& box)
{
    // The mark stays until a verdict is set again, as ClearResolvedDuplicates does.
    box.SetVerified(false);
}

} // namespace quorvik::app::MasterGrid
