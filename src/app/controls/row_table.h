#pragma once

#include "app/controls/data_grid.h"
#include "app/controls/validation.h"

#include <QAbstractTableModel>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <vector>

class QComboBox;

namespace quorvik::app {

/// How a grid cell is edited.
enum class CellKind
{
    /// Plain text.
    Text,
    /// Text checked as a validated text box checks it; a refused text shows pink.
    ValidatedText,
    /// One of a list of objects, picked in a combo box.
    Choice,
    /// A check box.
    Check,
    /// A button that opens a sub-dialog.
    SubDialog,
};

/// When an edited cell hands its value to the row.
enum class CommitMode
{
    /// When the editor closes.
    AtEnd,
    /// On every keystroke that gives a valid text.
    PerKeystroke,
};

/// Roles through which the shared delegate learns how to edit a cell.
namespace RowTableRole {
inline constexpr int Kind = Qt::UserRole + 10;
inline constexpr int Validation = Qt::UserRole + 11;
inline constexpr int BlankAllowed = Qt::UserRole + 12;
/// A QVariantList of QVariantList{text, value}.
inline constexpr int Choices = Qt::UserRole + 13;
inline constexpr int Commit = Qt::UserRole + 14;
inline constexpr int Depth = Qt::UserRole + 15;
/// Writing any value to it opens the cell's sub-dialog.
inline constexpr int Open = Qt::UserRole + 16;
/// Writing toggles the folding of a row's children.
inline constexpr int Fold = Qt::UserRole + 17;
/// Writing a QVariantList{text, why} marks the cell with a text that its check refused, and says why in its tip.
inline constexpr int Refused = Qt::UserRole + 18;
/// Whether the cell shows a text that was not taken.
inline constexpr int Marked = Qt::UserRole + 19;
} // namespace RowTableRole

/// One column of a row table, over plain functions of a row position.
struct ColumnSpec
{
    QString header;
    QString tooltip;
    CellKind kind = CellKind::Text;
    ValidationType validation = ValidationType::None;
    bool blankAllowed = true;
    CommitMode commit = CommitMode::AtEnd;
    std::function<QVariant(int row)> get;
    /// Runs only on user edits; false refuses the value.
    std::function<bool(int row, const QVariant& value)> set;
    std::function<bool(int row)> editable;
    std::function<QVariantList(int row)> choices;
    std::function<QVariant(int row)> sortKey;
    std::function<void(int row)> open;
    /// The text shown, where it differs from the one an edit starts from.
    std::function<QVariant(int row)> show;
    /// Whether a refused edit stays in its cell, marked; otherwise the cell keeps showing its value.
    bool marksRefused = true;
};

/// The item model of every row table: columns declared once (also added at run time), rows counted by the owner.
/// A refused edit marks its cell, where its column keeps refusals, until the next accepted edit or refresh.
class RowTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void AddColumn(ColumnSpec column);
    void RemoveAllColumns();
    const ColumnSpec& Column(int column) const { return _columns.at(static_cast<std::size_t>(column)); }

    /// Moves a row as the list it shows would move it (drag and drop, Up, Down); the owner sets it.
    std::function<void(int from, int to)> Move;
    /// The indentation of a child row: a row's children are the rows after it that are deeper.
    std::function<int(int row)> Depth;
    /// Whether a row heads a group: shown bold across the grid and never edited.
    std::function<bool(int row)> IsGroup;

    bool HasChildren(int row) const;
    bool IsFolded(int row) const { return _folded.contains(row); }
    /// Folds or unfolds the rows below a row.
    void SetFolded(int row, bool folded);
    /// Whether a folded row above hides this one.
    bool IsHidden(int row) const;
    std::function<QColor(int row)> RowColor;
    /// Whether an accepted edit may change the other cells of its row, which are then shown again with it.
    bool EditChangesRow = false;
    /// Fills the menu of a row (the source row; -1 below the rows).
    std::function<void(QMenu& menu, int row)> RowMenu;

    bool IsMarked(int row, int column) const { return _marks.contains({row, column}); }
    /// Whether any cell holds a text that was not taken.
    bool HasMarks() const { return !_marks.empty(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    /// Folding is kept by row position; the owner carries it over a refresh.
    std::set<int>& Folded() { return _folded; }

    void clearMarks()
    {
        _marks.clear();
        _refusedText.clear();
        _refusedWhy.clear();
    }
    /// Gives the grid the row menu and, when rows can move, dragging.
    void BindMenuAndDrag(ExDataGridBase& grid);
    /// Replaces the columns without a word to the views: only inside a reset.
    void replaceColumns(std::vector<ColumnSpec> columns) { _columns = std::move(columns); }
    /// Moves the marks and folds of the rows below a removed row up by one.
    void forgetRow(int row);

private:
    std::vector<ColumnSpec> _columns;
    std::set<std::pair<int, int>> _marks;
    std::set<int> _folded;
    std::map<std::pair<int, int>, QString> _refusedText;
    std::map<std::pair<int, int>, QString> _refusedWhy;
};

/// The delegate of every grid: validated text boxes that turn pink, combo boxes that commit on `activated`, and
/// sub-dialog buttons. Filling an editor never hands a value to the row. A text that its cell cuts short is shown whole
/// as the cell's tip.
class ValidatingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    /// The cell's text when the cell is too small to show all of it, else the empty text.
    QString cutShortText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QStyleOptionViewItem indentedOption(const QStyleOptionViewItem& option, const QModelIndex& index);
};

/// A drop-down editor of a delegate: it hands the choice to the model once the user has made it, and closes. Filling
/// it hands nothing on.
QComboBox* ChoiceEditor(const QAbstractItemDelegate& delegate, QWidget* parent);

/// The list actions of a row menu; an absent one is not offered, a disabled one is shown greyed.
struct ListActions
{
    std::function<void()> New;
    std::function<void()> Up;
    std::function<void()> Down;
    std::function<void()> Delete;
    bool canUp = true;
    bool canDown = true;
    bool canDelete = true;
};

/// Adds New, Up, Down and Delete to a menu.
void AddListActions(QMenu& menu, const ListActions& actions);

/// A grid of rows declared by columns: the model of `Row` handles (pointers to document objects) and its view.
/// Selection is kept by row object, in the order the user picked them, over every refresh.
template <class Row>
class RowTable : public RowTableModel
{
public:
    struct Column
    {
        QString header;
        std::function<QVariant(const Row&)> get;
        std::function<bool(Row&, const QVariant&)> set = {};
        CellKind kind = CellKind::Text;
        ValidationType validation = ValidationType::None;
        bool blankAllowed = true;
        CommitMode commit = CommitMode::AtEnd;
        std::function<bool(const Row&)> editable = {};
        std::function<QVariantList(const Row&)> choices = {};
        std::function<QVariant(const Row&)> sortKey = {};
        std::function<void(Row&)> open = {};
        QString tooltip = {};
        std::function<QVariant(const Row&)> show = {};
        bool marksRefused = true;
    };

    explicit RowTable(QObject* parent = nullptr) : RowTableModel(parent) {}

    void AddColumn(Column column) { RowTableModel::AddColumn(specOf(std::move(column))); }

    /// Replaces the columns, and the rows with them, in one reset.
    void SetColumns(std::vector<Column> columns, std::vector<Row> rows = {})
    {
        std::vector<ColumnSpec> specs;
        for (Column& column : columns)
            specs.push_back(specOf(std::move(column)));
        beginResetModel();
        replaceColumns(std::move(specs));
        _rows = std::move(rows);
        clearMarks();
        Folded().clear();
        endResetModel();
        restoreSelection();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(_rows.size());
    }

    const Row& RowAt(int row) const { return _rows.at(static_cast<std::size_t>(row)); }
    const std::vector<Row>& Rows() const { return _rows; }
    int RowOf(const Row& row) const
    {
        const auto found = std::ranges::find(_rows, row);
        return found == _rows.end() ? -1 : static_cast<int>(found - _rows.begin());
    }

    /// Replaces the rows; the grid keeps its filters and the selection of the rows that remain.
    void SetRows(std::vector<Row> rows)
    {
        std::vector<Row> folded;
        for (int row : Folded())
            if (row >= 0 && row < rowCount())
                folded.push_back(RowAt(row));
        beginResetModel();
        _rows = std::move(rows);
        clearMarks();
        Folded().clear();
        for (const Row& row : folded)
            if (const int at = RowOf(row); at >= 0)
                Folded().insert(at);
        endResetModel();
        restoreSelection();
    }

    /// Takes one row out; the rows below move up, with their marks, folds and selection.
    void RemoveRowAt(int row)
    {
        if (row < 0 || row >= rowCount())
            return;
        beginRemoveRows({}, row, row);
        std::erase(_picked, RowAt(row));
        _rows.erase(_rows.begin() + row);
        forgetRow(row);
        endRemoveRows();
        restoreSelection();
    }

    /// Refreshes from `source` once the current event is handled, however often it is asked meanwhile.
    void RequestRefresh(std::function<std::vector<Row>()> source)
    {
        _source = std::move(source);
        if (_pending)
            return;
        _pending = true;
        QTimer::singleShot(0, this, [this] {
            _pending = false;
            if (_source)
                SetRows(_source());
        });
    }

    /// Binds a grid: its selection is then kept by row object.
    void Bind(ExDataGridBase& grid)
    {
        _grid = &grid;
        grid.SetItemsSource(this);
        grid.View()->setItemDelegate(new ValidatingDelegate(grid.View()));
        QObject::connect(grid.View()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                         [this] { rememberSelection(); });
        BindMenuAndDrag(grid);
    }

    /// The selected rows in the order the user picked them.
    const std::vector<Row>& Selected() const { return _picked; }

private:
    ColumnSpec specOf(Column column)
    {
        ColumnSpec spec;
        spec.header = column.header;
        spec.tooltip = column.tooltip;
        spec.kind = column.kind;
        spec.validation = column.validation;
        spec.blankAllowed = column.blankAllowed;
        spec.commit = column.commit;
        spec.marksRefused = column.marksRefused;
        spec.get = [this, get = column.get](int row) { return get(RowAt(row)); };
        if (column.set)
            spec.set = [this, set = column.set](int row, const QVariant& value) {
                return set(_rows.at(static_cast<std::size_t>(row)), value);
            };
        if (column.editable)
            spec.editable = [this, editable = column.editable](int row) { return editable(RowAt(row)); };
        if (column.choices)
            spec.choices = [this, choices = column.choices](int row) { return choices(RowAt(row)); };
        if (column.sortKey)
            spec.sortKey = [this, key = column.sortKey](int row) { return key(RowAt(row)); };
        if (column.open)
            spec.open = [this, open = column.open](int row) { open(_rows.at(static_cast<std::size_t>(row))); };
        if (column.show)
            spec.show = [this, show = column.show](int row) { return show(RowAt(row)); };
        return spec;
    }

    std::vector<int> selectedSourceRows() const
    {
        std::vector<int> rows;
        if (!_grid)
            return rows;
        for (const QModelIndex& index : _grid->View()->selectionModel()->selectedRows())
            rows.push_back(_grid->SourceRow(index.row()));
        return rows;
    }

    void rememberSelection()
    {
        if (_restoring)
            return;
        std::vector<Row> now;
        for (int row : selectedSourceRows())
            if (row >= 0 && row < rowCount())
                now.push_back(RowAt(row));
        std::erase_if(_picked, [&](const Row& row) { return std::ranges::find(now, row) == now.end(); });
        for (const Row& row : now)
            if (std::ranges::find(_picked, row) == _picked.end())
                _picked.push_back(row);
    }

    void restoreSelection()
    {
        if (!_grid)
            return;
        _restoring = true;
        QItemSelectionModel* selection = _grid->View()->selectionModel();
        selection->clearSelection();
        std::erase_if(_picked, [this](const Row& row) { return RowOf(row) < 0; });
        for (const Row& row : _picked) {
            const int shown = _grid->ShownRow(RowOf(row));
            if (shown >= 0)
                selection->select(_grid->Proxy()->index(shown, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        _restoring = false;
    }

    std::vector<Row> _rows;
    std::vector<Row> _picked;
    QPointer<ExDataGridBase> _grid;
    std::function<std::vector<Row>()> _source;
    bool _pending = false;
    bool _restoring = false;
};

} // namespace quorvik::app
