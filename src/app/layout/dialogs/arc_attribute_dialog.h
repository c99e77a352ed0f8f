#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/production_style.h"
#include "base/ref.h"

#include <QPointer>

#include <map>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quorvik::models {
class Arc;
} // namespace quorvik::models

namespace quorvik::app {

class ArcLinkElement;
class ExTextBoxControl;

/// The property dialog of one arc: its name, the route it joins, its colour and its speed limit. The limit is kept
/// in km/h and shown in km/h or m/s; the arc remembers the unit shown. Nothing reaches the arc until Update, which
/// applies everything to this one arc, recolours its arrow and closes the dialog.
///
/// Only what the user types is converted back into the limit, so that a stored limit survives being shown with
/// five decimals; a colour is written only when the user picked one.
class ArcAttributeDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    static inline const QString DEFAULT_ALPHA_COLOR = QStringLiteral("160");

    explicit ArcAttributeDialog(QWidget* pane);

    void Show(ArcLinkElement* element);
    void UpdateButton_Click();
    void CancelButton_Click();

    /// The limit being edited, in km/h.
    std::optional<double> Limit_km() const { return _limitKm; }
    int SelectedUnit() const { return _selectedUnit; }

private:
    ExTextBoxControl* Arc_Name = nullptr;
    QLabel* Arc_Route = nullptr;
    ComboBoxColorPicker* Arc_Color = nullptr;
    ExTextBoxControl* Arc_Limit = nullptr;
    QComboBox* Arc_LimitUnit = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Arc_Name_TextChanged();
    void Arc_Limit_TextChanged(const QString& text);
    void Arc_LimitUnit_SelectionChanged(int index);
    double factorOf(int unit) const;

    Ref<models::Arc> _arc;
    QPointer<ArcLinkElement> _element;
    std::optional<double> _limitKm;
    int _selectedUnit = 0;
    bool _colorPicked = false;
    bool _centred = false;
};

} // namespace quorvik::app
