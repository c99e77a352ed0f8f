/*
 * Serves table cells from callbacks held in column specs, and edits and paints them through a
 * delegate that talks to the model by item roles. The delegate reads a cell's kind, validation and
 * choices through data, builds the editor and returns the outcome through setData, where extra
 * roles stand for folding a row, opening a dialog and refusing a text. The model keeps a refused
 * text and its mark under the row and column numbers, and shows it in place of the row's value.
 * Rows form a tree flattened by depth; folding changes what the hidden role answers, not the row
 * count.
 */
#include "app/controls/row_table.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quorvik::app {
namespace {

// Names the drag data, a row number written as text; mimeData writes it and dropMimeData refuses a
// drop without it.
const QString ROW_MIME = QStringLiteral("application/x-quorvik-row");
// In pixels. Painting, the hit test of the fold mark and the check for cut text all use it, so
// that they agree on where a nested cell begins.
constexpr int INDENT_PER_LEVEL = 16;

} // namespace

// Children follow their parent directly, so a look at the next row is enough: it is a child when
// it lies deeper.
bool RowTableModel::HasChildren(int row) const
{
    return Depth && row + 1 < rowCount() && Depth(row + 1) > Depth(row);
}

// Climbs from ancestor to ancestor: the nearest row above that is less deep is the parent. With
// depths 0, 1, 2, 2 and row 0 folded, row 3 passes row 2 as a sibling, finds row 1 open, then row
// 0 folded, and is hidden. The climb ends at depth 0.
bool RowTableModel::IsHidden(int row) const
{
    if (!Depth || _folded.empty())
        return false;
    int depth = Depth(row);
    for (int above = row - 1; above >= 0 && depth > 0; --above) {
        const int aboveDepth = Depth(above);
        if (aboveDepth < depth) {
            if (_folded.contains(above))
                return true;
            depth = aboveDepth;
        }
    }
    return false;
}

void RowTableModel::SetFolded(int row, bool folded)
{
    if (folded == IsFolded(row))
        return;
    // The rows stay in the model, so this is announced as a layout change, upon which views ask
    // again for the hidden role and the fold icon.
    Q_EMIT layoutAboutToBeChanged();
    if (folded)
        _folded.insert(row);
    else
        _folded.erase(row);
    Q_EMIT layoutChanged();
}

void RowTableModel::AddColumn(ColumnSpec column)
{
    const int at = static_cast<int>(_columns.size());
    // Qt requires the change to happen between the begin and end calls; both positions are the new
    // column's index, and the empty parent is the table itself.
    beginInsertColumns({}, at, at);
    _columns.push_back(std::move(column));
    endInsertColumns();
}

void RowTableModel::RemoveAllColumns()
{
    // Without columns the range below would run from 0 to -1, which beginRemoveColumns does not
    // accept.
    if (_columns.empty())
        return;
    beginRemoveColumns({}, 0, static_cast<int>(_columns.size()) - 1);
    _columns.clear();
    // Marks are kept by column number and would otherwise show up on whatever columns are added
    // next.
    clearMarks();
    endRemoveColumns();
}

// Drops what is remembered about a removed row and moves the entries of later rows up by one: when
// row 2 goes, marks on rows 1, 2 and 4 end up on 1 and 3. Without this a mark or fold would pass
// to a neighbour. It emits no signal itself.
void RowTableModel::forgetRow(int row)
{
    // Map keys cannot be changed in place, so the entries are moved into a new map under their new
    // keys.
    const auto shifted = [row](auto& cells) {
        std::remove_reference_t<decltype(cells)> kept;
        for (auto& [key, value] : cells)
            if (key.first != row)
                kept.emplace(std::pair{key.first > row ? key.first - 1 : key.first, key.second}, std::move(value));
        cells = std::move(kept);
    };
    shifted(_refusedText);
    shifted(_refusedWhy);
    std::set<std::pair<int, int>> marks;
    for (const auto& [at, column] : _marks)
        if (at != row)
            marks.emplace(at > row ? at - 1 : at, column);
    _marks = std::move(marks);
    std::set<int> folded;
    for (const int at : _folded)
        if (at != row)
            folded.insert(at > row ? at - 1 : at);
    _folded = std::move(folded);
}

// The table is flat for Qt, which expects no columns under a valid parent; the nesting is told
// through the depth role alone.
int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ColumnSpec& column = Column(index.column());
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // A check box cell has no text; its state is served by CheckStateRole.
        if (column.kind == CellKind::Check)
            return {};
        // The refused text comes before the row's value for editing too, so that a reopened editor
        // starts from what was typed and it can be mended.
        if (const auto refused = _refusedText.find({row, index.column()}); refused != _refusedText.end())
            return refused->second;
        // The formatted text is for display; an editor gets the plain value from column.get.
        if (column.show && role == Qt::DisplayRole)
            return column.show(row);
        const QVariant value = column.get ? column.get(row) : QVariant();
        // A dialog cell without a value shows an ellipsis, so that there is something to see and
        // double-click.
        if (column.kind == CellKind::SubDialog && role == Qt::DisplayRole && !value.isValid())
            return QStringLiteral("\u2026");
        return value;
    }
    case Qt::CheckStateRole:
        if (column.kind == CellKind::Check && column.get)
            return column.get(row).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // The mark wins over the row's own colour, or a refused cell would not stand out in a
        // coloured row.
        if (IsMarked(row, index.column()))
            return ThemeColor::INVALID;
        if (RowColor) {
            const QColor color = RowColor(row);
            if (color.isValid())
                return color;
        }
        return {};
    case Qt::ToolTipRole:
        if (IsMarked(row, index.column())) {
            const auto why = _refusedWhy.find({row, index.column()});
            // A text refused by column.set has no stored reason, so it gets the general tip; one
            // refused in the editor has the editor's.
            return why != _refusedWhy.end() ? why->second : Texts::Get("RowTable__Refused");
        }
        return {};
    case SORT_KEY_ROLE:
        return column.sortKey ? column.sortKey(row) : QVariant();
    case RowTableRole::Marked:
        return IsMarked(row, index.column());
    case RowTableRole::Kind:
        return static_cast<int>(column.kind);
    case RowTableRole::Validation:
        return static_cast<int>(column.validation);
    case RowTableRole::BlankAllowed:
        return column.blankAllowed;
    case RowTableRole::Choices:
        return column.choices ? column.choices(row) : QVariantList();
    case RowTableRole::Commit:
        return static_cast<int>(column.commit);
    case RowTableRole::Depth:
        // Only the first column reports a depth, so the other columns are not indented.
        return index.column() == 0 && Depth ? Depth(row) : 0;
    case ROW_HIDDEN_ROLE:
        return IsHidden(row);
    case GROUP_ROW_ROLE:
        return IsGroup && IsGroup(row);
    case Qt::FontRole:
        if (IsGroup && IsGroup(row)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::DecorationRole:
        // The delegate's editorEvent takes this icon as the sign that the row can be folded, so
        // any other decoration in column 0 would become clickable as a fold mark.
        if (index.column() == 0 && HasChildren(row))
            return Theme::GlyphIcon(IsFolded(row) ? Icon::ExpandMore : Icon::ExpandLess, 16, ThemeColor::MUTED_TEXT);
        return {};
    default:
        return {};
    }
}

// Besides the usual edit and check roles, this takes the delegate's commands. Fold and Open ignore
// the value passed in; Refused expects a list of the text and the reason. The result tells whether
// the command or the value was taken.
bool RowTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const ColumnSpec& column = Column(index.column());
    const int row = index.row();
    if (role == RowTableRole::Fold) {
        SetFolded(row, !IsFolded(row));
        return true;
    }
    if (role == RowTableRole::Open) {
        if (column.open)
            column.open(row);
        return column.open != nullptr;
    }
    const std::pair key{row, index.column()};
    if (role == RowTableRole::Refused) {
        const QVariantList refusal = value.toList();
        _marks.insert(key);
        _refusedText[key] = refusal.value(0).toString();
        _refusedWhy[key] = refusal.value(1).toString();
        Q_EMIT dataChanged(index, index);
        // False, because the row still has its old value; the signal above has already made the
        // view repaint the mark.
        return false;
    }
    // A check box takes only its check, every other cell only a value.
    if (role != (column.kind == CellKind::Check ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    const QVariant given = column.kind == CellKind::Check ? QVariant(value.toInt() == Qt::Checked) : value;
    if (!column.set)
        return false;
    const bool accepted = column.set(row, given);
    // In a column that does not mark refusals, the typed text is dropped and the cell goes on
    // showing what it showed before.
    if (!accepted && !column.marksRefused)
        return false;
    // An earlier reason belonged to an earlier text, so it goes whether or not the new value is
    // accepted.
    _refusedWhy.erase(key);
    if (accepted) {
        _marks.erase(key);
        _refusedText.erase(key);
    } else {
        _marks.insert(key);
        _refusedText[key] = given.toString();
    }
    // One value may decide what other cells of the row show; then the whole row is announced,
    // otherwise the edited cell alone.
    if (accepted && EditChangesRow)
        Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    else
        Q_EMIT dataChanged(index, index);
    return accepted;
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the empty space beside the rows; a drop there is allowed when
    // rows can be moved.
    if (!index.isValid())
        return Move ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group rows can be selected, but not edited, checked, dragged or dropped on.
    if (IsGroup && IsGroup(index.row()))
        return result;
    const ColumnSpec& column = Column(index.column());
    const bool editable = column.set && (!column.editable || column.editable(index.row()));
    if (column.kind == CellKind::Check) {
        if (editable)
            result |= Qt::ItemIsUserCheckable;
    } else if (editable || (column.kind == CellKind::SubDialog && column.open))
        result |= Qt::ItemIsEditable;
    if (Move)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return Column(section).header;
    if (role == Qt::ToolTipRole)
        return Column(section).tooltip.isEmpty() ? Column(section).header : Column(section).tooltip;
    return {};
}

QStringList RowTableModel::mimeTypes() const
{
    return {ROW_MIME};
}

QMimeData* RowTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData();
    // Just the row of the first index is carried, so one drag moves one row, whatever is selected.
    data->setData(ROW_MIME, QByteArray::number(indexes.front().row()));
    return data;
}

bool RowTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    if (!Move || action != Qt::MoveAction || data == nullptr || !data->hasFormat(ROW_MIME))
        return false;
    bool ok = false;
    const int from = data->data(ROW_MIME).toInt(&ok);
    // A drop on a row takes that row's position, and a drop between rows the gap's number, held to
    // the last row: with 5 rows, gap 5 becomes 4. A row of -1 without a parent also means the
    // last. An empty table gives -1, which is refused below.
    const int to = parent.isValid() ? parent.row() : (row < 0 ? rowCount() - 1 : std::min(row, rowCount() - 1));
    if (!ok || from == to || from < 0 || to < 0)
        return false;
    Move(from, to);
    // The owner refreshes the rows from the moved list; nothing is removed here.
    return false;
}

QWidget* ValidatingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const auto kind = static_cast<CellKind>(index.data(RowTableRole::Kind).toInt());
    const auto commit = static_cast<CommitMode>(index.data(RowTableRole::Commit).toInt());
    // Signals are not const, while Qt declares createEditor const; the cast is there so that the
    // lambdas can emit commitData.
    auto* self = const_cast<ValidatingDelegate*>(this);
    switch (kind) {
    case CellKind::ValidatedText: {
        auto* box = new ExTextBoxControl(parent);
        box->SetValidation(static_cast<ValidationType>(index.data(RowTableRole::Validation).toInt()));
        box->SetBlankAllowed(index.data(RowTableRole::BlankAllowed).toBool());
        box->SetNoteFloating(true);
        if (commit == CommitMode::PerKeystroke)
            connect(box, &ExTextBoxControl::TextEdited, self, [self, box] {
                // While typing, a text that does not pass is held back, so a half-typed value is
                // not marked; marking is left to the final commit in setModelData.
                if (box->Verified())
                    Q_EMIT self->commitData(box);
            });
        return box;
    }
    case CellKind::Choice: {
        QComboBox* choice = ChoiceEditor(*this, parent);
        for (const QVariant& entry : index.data(RowTableRole::Choices).toList()) {
            // Each entry is a pair: the label to show and the value that setModelData writes.
            const QVariantList pair = entry.toList();
            choice->addItem(pair.value(0).toString(), pair.value(1));
        }
        return choice;
    }
    case CellKind::SubDialog:
    case CellKind::Check:
        // Neither kind is edited in place: a check is toggled through its check state, and a
        // dialog is opened by editorEvent.
        return nullptr;
    case CellKind::Text:
        break;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Other editors that Qt picks by value type commit when they close. textEdited comes from
    // typing and not from setText, so filling the editor does not commit.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && commit == CommitMode::PerKeystroke)
        connect(line, &QLineEdit::textEdited, self, [self, line] { Q_EMIT self->commitData(line); });
    return editor;
}

void ValidatingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<ExTextBoxControl*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        box->SetOriginText(text);
        box->SetFirstSet(true);
        box->SetText(text);
        return;
    }
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        const QVariant current = index.data(Qt::EditRole);
        // Looks for the value first and then for its label, for columns whose row holds the shown
        // text. When neither is found the box has no selection, and setModelData then leaves the
        // row alone.
        int found = choice->findData(current);
        if (found < 0)
            found = choice->findText(current.toString());
        choice->setCurrentIndex(found);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ValidatingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<ExTextBoxControl*>(editor)) {
        // A text that fails its check never reaches the row: the cell keeps it, marked, with what it expects in its
        // tip, until it is mended.
        const QString text = box->LiveText();
        if (box->TextBox()->ExecValidation())
            model->setData(index, text, Qt::EditRole);
        else
            model->setData(index, QVariantList{text, box->Expectation(text)}, RowTableRole::Refused);
        return;
    }
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        if (choice->currentIndex() >= 0)
            model->setData(index, choice->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool ValidatingDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // A click on the fold mark of a row with children folds or unfolds them.
    if (event->type() == QEvent::MouseButtonPress && index.column() == 0 && !index.data(Qt::DecorationRole).isNull()) {
        // The hit area begins where the indented cell does: at depth 2 it starts 32 pixels from
        // the cell's left edge. It covers the cell's full height and a small gap beside the icon.
        const int indent = index.data(RowTableRole::Depth).toInt() * INDENT_PER_LEVEL;
        const QRect mark(option.rect.left() + indent, option.rect.top(), option.decorationSize.width() + Spacing::SMALL,
                         option.rect.height());
        if (mark.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            model->setData(index, true, RowTableRole::Fold);
            return true;
        }
    }
    const auto kind = static_cast<CellKind>(index.data(RowTableRole::Kind).toInt());
    // Handled here because createEditor returns null for this kind. The flag keeps group rows, and
    // cells that have nothing to open or set, from reacting.
    if (kind == CellKind::SubDialog && (index.flags() & Qt::ItemIsEditable) &&
        (event->type() == QEvent::MouseButtonDblClick ||
         (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return))) {
        model->setData(index, true, RowTableRole::Open);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ValidatingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = indentedOption(option, index);
    // A refused text stays pink in a selected row too, or the row's highlight would hide the mark.
    if (index.data(RowTableRole::Marked).toBool()) {
        // Slightly darker than the plain mark, so that a selected refused cell can still be told
        // from an unselected one.
        cell.palette.setColor(QPalette::Highlight, ThemeColor::INVALID.darker(115));
        cell.palette.setColor(QPalette::HighlightedText, ThemeColor::TEXT);
    }
    QStyledItemDelegate::paint(painter, cell, index);
}

bool ValidatingDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A cell that its column cuts short shows its whole text under the pointer, unless the cell has a tip of its own
    // or an editor open over it, which shows the text as it is being edited.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() && !view->indexWidget(index) &&
        index.data(Qt::ToolTipRole).toString().isEmpty()) {
        const QString text = cutShortText(option, index);
        if (!text.isEmpty()) {
            // The cell's rectangle is passed along so that the tip goes away when the pointer
            // leaves the cell.
            QToolTip::showText(event->globalPos(), PlainToolTip(text), view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Returns the whole text when it does not fit its cell, otherwise an empty string. It measures
// with the same indent as paint, or nested rows would seem to have more room than they do.
QString ValidatingDelegate::cutShortText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = indentedOption(option, index);
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return {};
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the text this far inside the text rectangle on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The style is asked for the text's part of the cell, so the space taken by an icon or a check
    // box is not counted as room.
    const QRect room =
        style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
    const bool wraps = cell.features.testFlag(QStyleOptionViewItem::WrapText);
    const QRect needed = cell.fontMetrics.boundingRect(room, wraps ? Qt::TextWordWrap : Qt::TextSingleLine, cell.text);
    return needed.width() > room.width() || needed.height() > room.height() ? cell.text : QString();
}

// Moves just the left edge, so the cell gets narrower and its right edge stays in line with the
// column.
QStyleOptionViewItem ValidatingDelegate::indentedOption(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QStyleOptionViewItem indented = option;
    const int depth = index.data(RowTableRole::Depth).toInt();
    if (depth > 0)
        indented.rect.adjust(depth * INDENT_PER_LEVEL, 0, 0, 0);
    return indented;
}

// Set Move before calling this, since dragging is switched on here once; RowMenu is looked at on
// each click and may be set later. Call it once per grid, as a second call would connect a second
// handler and show a second menu.
void RowTableModel::BindMenuAndDrag(ExDataGridBase& grid)
{
    GridView* view = grid.View();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<ExDataGridBase> owner(&grid);
    connect(view, &QWidget::customContextMenuRequested, this, [this, owner](const QPoint& at) {
        if (!owner || !RowMenu)
            return;
        const QModelIndex index = owner->View()->indexAt(at);
        QMenu menu(owner->View());
        // The view's row is translated by the grid into its source row; a click beside the rows
        // passes -1, so the callback can still offer entries such as adding one.
        RowMenu(menu, index.isValid() ? owner->SourceRow(index.row()) : -1);
        if (!menu.isEmpty())
            menu.exec(owner->View()->viewport()->mapToGlobal(at));
    });
    if (Move) {
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDropIndicatorShown(true);
        // The view then takes drops from itself alone, and the move action set below is the one
        // that dropMimeData requires.
        view->setDragDropMode(QAbstractItemView::InternalMove);
        view->setDefaultDropAction(Qt::MoveAction);
    }
}

QComboBox* ChoiceEditor(const QAbstractItemDelegate& delegate, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    auto* self = const_cast<QAbstractItemDelegate*>(&delegate);
    // activated comes from the user's choice, even when the same entry is picked again, and not
    // from setCurrentIndex. The value is committed before the editor closes, while the box can
    // still be read.
    QObject::connect(box, &QComboBox::activated, self, [self, box] {
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
    return box;
}

void AddListActions(QMenu& menu, const ListActions& actions)
{
    auto add = [&menu](const char* id, const std::function<void()>& action, bool enabled) {
        // An action that was not given gets no entry, while one that is given but not possible now
        // is shown greyed out.
        if (!action)
            return;
        QAction* item = menu.addAction(Texts::Get(id));
        item->setEnabled(enabled);
        // The connection holds its own copy of the callback, so `actions` need not outlive this
        // call; it ends with the menu.
        QObject::connect(item, &QAction::triggered, &menu, action);
    };
    add("RowTable__New", actions.New, true);
    add("RowTable__Up", actions.Up, actions.canUp);
    add("RowTable__Down", actions.Down, actions.canDown);
    // The separator sets Delete apart from what stands above it, including entries the caller
    // added earlier; it is left out when Delete would be the first entry.
    if (actions.Delete && !menu.isEmpty())
        menu.addSeparator();
    add("RowTable__Delete", actions.Delete, actions.canDelete);
}

} // namespace quorvik::app
