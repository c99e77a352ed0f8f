#pragma once

#include "app/bulk/viewer/viewer_cell.h"
#include "app/controls/row_table.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "base/signal.h"

#include <QStyledItemDelegate>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quorvik::app {

/// What a column's own rule makes of a valid text that the user typed.
enum class CellEdit
{
    /// The row takes the text.
    Write,
    /// The text breaks the rule: the box turns pink and the row keeps its value.
    Refuse,
    /// The text may stand, but the row keeps its value.
    Keep,
};

/// One column of a viewer grid: the row's text it shows, the row's box of it and how that box checks.
template <class Row>
struct ViewerColumn
{
    const char* headerId;
    QString Row::*text;
    CellBox Row::*box;
    ValidationType validation = ValidationType::None;
    bool blankAllowed = true;
    /// Applied to a valid typed text; without one the row takes every valid text.
    std::function<CellEdit(Row&, const QString&)> rule = {};
    /// The box checks its text as soon as it is shown, so that a bad value shows before any typing.
    bool validateOnLoad = false;
    /// The cell follows its row's announcements of the text and writes every change back, valid or not.
    bool twoWay = false;
    /// The name under which the row announces the text.
    const char* property = "";
};

/// What the viewer's cell editor knows of its grid's model.
class ViewerGridBase
{
public:
    virtual ~ViewerGridBase() = default;

    /// Takes a text typed into a cell, as the cell's text box hands it on while it has the focus.
    virtual void CellTextChanged(int row, int column, const QString& text) = 0;
};

/// The item model of one of the viewer's grids. A cell binds to its row once, when the grid first shows it: from
/// then on it shows its box's text, and a typed text reaches the row only when the box and the column's rule
/// accept it. Rows come from a list that the dialog owns; Reset shows the list anew.
template <class Row>
class ViewerGridModel : public RowTable<std::shared_ptr<Row>>, public ViewerGridBase
{
    using Table = RowTable<std::shared_ptr<Row>>;

public:
    ViewerGridModel(std::vector<std::shared_ptr<Row>>& rows, std::vector<ViewerColumn<Row>> columns,
                    QObject* parent = nullptr)
        : Table(parent), _source(rows), _columns(std::move(columns))
    {
        // A rule may change other cells of the row.
        this->EditChangesRow = true;
        for (int column = 0; column < static_cast<int>(_columns.size()); ++column) {
            ColumnSpec spec;
            spec.header = Texts::Get(_columns[static_cast<std::size_t>(column)].headerId);
            spec.get = [this, column](int row) -> QVariant { return Register(row, column)->Text(); };
            spec.set = [this, column](int row, const QVariant& text) {
                write(row, column, text.toString());
                return true;
            };
            RowTableModel::AddColumn(std::move(spec));
        }
        Table::SetRows(_source);
    }

    const std::vector<ViewerColumn<Row>>& Columns() const { return _columns; }

    /// Shows the rows of the list anew; rows keep the boxes they have.
    void Reset()
    {
        _listening.clear();
        Table::SetRows(_source);
    }

    /// The row's box of a column, bound to the row's text the first time it is asked for.
    CellBox& Register(int row, int column) const
    {
        const ViewerColumn<Row>& spec = _columns.at(static_cast<std::size_t>(column));
        Row& target = *this->RowAt(row);
        CellBox& box = target.*spec.box;
        if (!box) {
            box = std::make_shared<ViewerCell>(spec.validation, spec.blankAllowed, target.*spec.text);
            if (spec.validateOnLoad)
                box->SetVerified(box->ExecValidation());
        }
        if (spec.twoWay)
            listen(row, column);
        return box;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= this->rowCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Table::data(index, role);
        case Qt::BackgroundRole:
            if (!Register(index.row(), index.column())->Verified())
                return ThemeColor::INVALID;
            return {};
        case Qt::ToolTipRole: {
            const QString text = Register(index.row(), index.column())->Text();
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        default:
            return {};
        }
    }

    void CellTextChanged(int row, int column, const QString& text) override
    {
        this->setData(this->index(row, column), text, Qt::EditRole);
    }

private:
    /// The box takes the typed text; the row takes it as the column says.
    void write(int row, int column, const QString& text)
    {
        const ViewerColumn<Row>& spec = _columns.at(static_cast<std::size_t>(column));
        Row& target = *this->RowAt(row);
        CellBox& box = Register(row, column);
        box->SetText(text);
        if (spec.twoWay)
            target.*spec.text = box->Text();
        else if (box->Verified()) {
            switch (spec.rule ? spec.rule(target, box->Text()) : CellEdit::Write) {
            case CellEdit::Write:
                target.*spec.text = box->Text();
                break;
            case CellEdit::Refuse:
                box->SetVerified(false);
                break;
            case CellEdit::Keep:
                break;
            }
        }
    }

    /// A two-way cell hears its row announce the text (or every text) and shows the row's value.
    void listen(int row, int column) const
    {
        const std::shared_ptr<Row>& target = this->RowAt(row);
        const auto key = std::make_pair(target.get(), column);
        if (_listening.contains(key))
            return;
        auto* self = const_cast<ViewerGridModel*>(this);
        const ViewerColumn<Row>& spec = _columns.at(static_cast<std::size_t>(column));
        const QString name = QString::fromLatin1(spec.property);
        std::weak_ptr<Row> weak = target;
        _listening[key] = target->PropertyChanged.Connect([self, weak, column, name](const QString& property) {
            const std::shared_ptr<Row> changed = weak.lock();
            if (!changed || !(property.isEmpty() || property == name))
                return;
            const ViewerColumn<Row>& bound = self->_columns.at(static_cast<std::size_t>(column));
            if (CellBox& box = (*changed).*bound.box)
                box->SetText((*changed).*bound.text);
            if (const int at = self->RowOf(changed); at >= 0)
                Q_EMIT self->dataChanged(self->index(at, column), self->index(at, column));
        });
    }

    std::vector<std::shared_ptr<Row>>& _source;
    std::vector<ViewerColumn<Row>> _columns;
    mutable std::map<std::pair<const Row*, int>, Connection> _listening;
};

/// The editor of the viewer's cells: a validated text box that hands on every typed text at once, so that the row
/// follows the box while it has the focus.
class ViewerCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// The checks of the columns, in column order.
    ViewerCellDelegate(std::vector<std::pair<ValidationType, bool>> checks, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    /// A failing cell stays pink in a selected row too.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    /// An editor has been made for a cell and is about to show it.
    void PreparingCellForEdit(QWidget* editor) const;

private:
    std::vector<std::pair<ValidationType, bool>> _checks;
};

} // namespace quorvik::app
