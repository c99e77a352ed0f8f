#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace quorvik::app {

namespace {

constexpr int BALLOON_WIDTH = 260;

} // namespace

// The error balloon

ErrorMessage::ErrorMessage(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MyErrorMessage"));
    setStyleSheet(
        QStringLiteral("#MyErrorMessage { background: #fff8e1; border: 1px solid #c62828; border-radius: 4px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::SMALL, Spacing::MEDIUM, Spacing::SMALL);
    TBlock_ErrorMessage = new QLabel(this);
    TBlock_ErrorMessage->setObjectName(QStringLiteral("TBlock_ErrorMessage"));
    TBlock_ErrorMessage->setTextFormat(Qt::PlainText);
    TBlock_ErrorMessage->setWordWrap(true);
    layout->addWidget(TBlock_ErrorMessage);
    setMaximumWidth(BALLOON_WIDTH);
    hide();
}

QString ErrorMessage::Message() const
{
    return TBlock_ErrorMessage->text();
}

void ErrorMessage::SetErrorMessage(double x, double y, const std::optional<QString>& message)
{
    const QString shown =
        message && !message->isEmpty() ? *message : Texts::Get("AgentDesignerDialog__Validate_ErrorMessage");
    X = x;
    Y = y;
    TBlock_ErrorMessage->setText(shown);
    adjustSize();
    move(static_cast<int>(x), static_cast<int>(y));
    raise();
}

// Showing and clearing validation errors

void AgentDesignerDialog::ViewErrorMessage(QWidget* grid, int column, ErrorMessageType type, std::optional<QRect> cell,
                                           const std::optional<QString>& message)
{
    QWidget* origin = nullptr;
    switch (type) {
    case ErrorMessageType::Agent:
        origin = DGrid_Agent;
        break;
    case ErrorMessageType::Asset:
        origin = DGrid_Asset;
        break;
    case ErrorMessageType::FunctionUnit_Parameter:
        origin = grid;
        break;
    case ErrorMessageType::CarrierStartTime:
    case ErrorMessageType::InteractivePassageTable:
        break;
    }
    const QPoint topLeft = origin ? origin->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
    double x = type == ErrorMessageType::Asset ? 30 : 0;
    auto* view = grid ? qobject_cast<QAbstractItemView*>(grid) : nullptr;
    if (auto* table = grid ? qobject_cast<ExDataGridBase*>(grid) : nullptr)
        view = table->View();
    auto* tableView = qobject_cast<QTableView*>(view);
    if (tableView && column >= 0) {
        const int display = tableView->horizontalHeader()->visualIndex(column);
        for (int p = 0; p < tableView->model()->columnCount(); ++p)
            if (type == ErrorMessageType::Asset ? p <= display : p < display)
                x += tableView->columnWidth(p);
    }
    double y = 0;
    if (type == ErrorMessageType::Asset) {
        if (cell)
            y = cell->top() - 5;
    } else if (cell) {
        const int selected = view ? view->currentIndex().row() : 0;
        y = cell->height() * std::max(selected, 0) + 60;
    } else if (grid) {
        y = grid->height();
    }
    MyErrorMessage->SetErrorMessage(topLeft.x() + x, topLeft.y() + y, message);
    // Beside the last column the balloon would stand over the dialog's edge, which cuts it.
    MyErrorMessage->move(std::clamp(MyErrorMessage->x(), 0, std::max(0, width() - MyErrorMessage->width())),
                         MyErrorMessage->y());
    MyErrorMessage->show();
    const QString text = MyErrorMessage->Message();
    if (type == ErrorMessageType::Agent) {
        TBlock_Agent_Error->setText(text);
        Grid_Agent_Error->show();
    } else if (type == ErrorMessageType::Asset) {
        TBlock_Asset_Error->setText(text);
        Grid_Asset_Error->show();
    }
}

void AgentDesignerDialog::ClearErrorMessage(QWidget* grid)
{
    if (!ValidateError)
        return;
    if (auto* table = grid ? qobject_cast<ExDataGridBase*>(grid) : nullptr)
        table->SetRowColor({});
    ValidateError = false;
    MyErrorMessage->hide();
    SetupReadOnly(grid, -1, ErrorMessageType::FunctionUnit_Parameter, false);
}

void AgentDesignerDialog::SetupReadOnly(QWidget* grid, int column, ErrorMessageType type, bool lock)
{
    auto* table = grid ? qobject_cast<ExDataGridBase*>(grid) : nullptr;
    if (lock) {
        if (table) {
            ErrorDataGridColumn = table->View()->currentIndex().column();
            ErrorRowIndex = selectedGridRow(*table);
        }
        recordErrorRow(type);
    }
    if (column >= 0) {
        if (table) {
            std::vector<int> locked;
            if (lock)
                for (int other = 0; other < table->View()->model()->columnCount(); ++other)
                    if (other != column)
                        locked.push_back(other);
            table->SetReadOnlyColumns(locked);
        }
        if (!lock) {
            ErrorAgentInfo = nullptr;
            ErrorMemberInfo = nullptr;
            ErrorDataGridColumn = -1;
            forgetErrorRows();
            ErrorRowIndex = -1;
        }
        return;
    }
    forgetErrorRows();
    ErrorDataGridColumn = -1;
    ErrorRowIndex = -1;
    if (table) {
        std::vector<int> locked;
        if (lock)
            for (int other = 0; other < table->View()->model()->columnCount(); ++other)
                locked.push_back(other);
        table->SetReadOnlyColumns(locked);
    }
}

// Error rows of the parameter and passage grids

void AgentDesignerDialog::recordErrorRow(ErrorMessageType type)
{
    if (!SelectedAgentModel)
        return;
    if (type == ErrorMessageType::FunctionUnit_Parameter)
        ErrorParameterItemInfo = SelectedAgentModel->SelectedParameterItemInfo;
    else if (type == ErrorMessageType::InteractivePassageTable)
        ErrorInteractivePassageTableItemInfo = SelectedAgentModel->SelectedInteractivePassageTableItemInfo;
}

void AgentDesignerDialog::forgetErrorRows()
{
    ErrorParameterItemInfo = {};
    ErrorInteractivePassageTableItemInfo = {};
}

} // namespace quorvik::app
