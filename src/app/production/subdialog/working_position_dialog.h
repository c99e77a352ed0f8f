#pragma once

#include "app/controls/dialog_bases.h"

#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace quorvik::app {

class ProjectPane;

/// Picks the working position of a station activity, or of a tooling activity of one, by a click on the floor plan:
/// the offset of the click from the station, in layout units. The position is written into the activity when the
/// dialog closes, and the activity dialog comes back.
class WorkingPositionDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit WorkingPositionDialog(QWidget* pane);
    ~WorkingPositionDialog() override;

    /// Both offsets rounded to whole numbers, halves away from zero, joined by a comma: "2,-2".
    static QString PositionText(double x, double y);

    /// Stores the offsets; the shown text is empty unless both are given.
    void SetPosition(std::optional<double> x, std::optional<double> y);
    void ResetButton_Click();
    void CloseWindow();

    std::optional<double> PositionX;
    std::optional<double> PositionY;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* WorkingPositionBorder = nullptr;
    QPushButton* ResetButton = nullptr;
    QLabel* Position = nullptr;

    /// Centres the dialog in its pane, within its bounds; only the first time it is shown.
    void WorkingPositionDialog_Loaded();

    bool _loaded = false;
    bool _placed = false;
};

} // namespace quorvik::app
