#pragma once

#include "app/controls/theme.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace quorvik::app {

/// The filter of one grid column: two wildcard patterns (contains, does not contain) and a sort direction, with a
/// copy of the values last confirmed, to which an unconfirmed edit falls back.
class ColumnHeaderFilterViewModel
{
public:
    ColumnHeaderFilterViewModel();
    ColumnHeaderFilterViewModel(const ColumnHeaderFilterViewModel& other);
    ColumnHeaderFilterViewModel& operator=(const ColumnHeaderFilterViewModel& other);

    int Index = 0;
    bool ButtonVisible = true;
    QString HedderText;
    QString HedderTooltip;
    QString ContainsText;
    QString NotContainsText;
    /// The hint on the two wildcards.
    QString TooltipAtension;
    bool IsOpened = false;
    std::optional<Qt::SortOrder> SortDirection;
    Icon IconContent = Icon::Caret;

    const ColumnHeaderFilterViewModel* BuckUp() const { return _backUp.get(); }

    /// The header icon for the present state: the funnel when a pattern is set, else the sort arrow, else the caret.
    void SetIcon();
    void CreateBackUp();
    void ReSet();
    void AllClear();
    void SortSettingClear() { SortDirection.reset(); }
    bool HasPattern() const { return !ContainsText.isEmpty() || !NotContainsText.isEmpty(); }

private:
    std::unique_ptr<ColumnHeaderFilterViewModel> _backUp;
};

/// The pop-up of a column's filter button: clear all, sort A to Z or Z to A, and the two pattern boxes. Enter in a
/// box, a sort or a clear confirms and re-applies the grid's filters; closing it any other way (a click outside,
/// Escape) restores the values last confirmed.
class ColumnHeadersFilter : public QFrame
{
    Q_OBJECT

public:
    using SetDataAction = std::function<void()>;

    ColumnHeadersFilter(ColumnHeaderFilterViewModel& item, std::vector<ColumnHeaderFilterViewModel>& filters,
                        QWidget* parent = nullptr);

    /// Re-applies the grid's filters; the grid sets it.
    SetDataAction SetItemSource;

    ColumnHeaderFilterViewModel& FilterItem() const { return *_item; }
    void Show(ColumnHeaderFilterViewModel& item);
    void EnterAction();
    void CloseingAction();

    QLineEdit* ContainsBox() const { return _contains; }
    QLineEdit* NotContainsBox() const { return _notContains; }
    QPushButton* ClearButton() const { return _clear; }
    QPushButton* SortAtoZButton() const { return _sortAtoZ; }
    QPushButton* SortZtoAButton() const { return _sortZtoA; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sortBy(Qt::SortOrder order);
    void clearAll();
    void fill();

    ColumnHeaderFilterViewModel* _item;
    std::vector<ColumnHeaderFilterViewModel>& _filters;
    QPushButton* _clear;
    QPushButton* _sortAtoZ;
    QPushButton* _sortZtoA;
    QLineEdit* _notContains;
    QLineEdit* _contains;
};

} // namespace quorvik::app
