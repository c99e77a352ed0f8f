#pragma once

#include "app/controls/dialog_floating_content.h"
#include "models/document/masters/working_hours.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace quorvik::models {
class Member;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ComboBoxColorPicker;

/// What every floating dialog shares: it lives in its frame on the project pane (showing or hiding the dialog shows
/// or hides the frame), and it shades number boxes white or pink.
class FloatingDialogBase : public QWidget
{
    Q_OBJECT

public:
    static inline const QColor Color_OK{Qt::white};
    static inline const QColor Color_NG{0xff, 0xc0, 0xcb};

    /// What a dialog's frame shows and allows, settled as the dialog is made.
    struct FrameSetUp
    {
        /// The id of the title's text; empty for a dialog that titles itself as it shows.
        QString titleId;
        /// Whether the user may resize the frame by its edges.
        bool resizable = false;
        DialogFloatingBoundary boundary = DialogFloatingBoundary::Parent;
    };

    explicit FloatingDialogBase(QWidget* pane);

    DialogFloatingContent& Frame() const { return *_frame; }
    /// Titles the frame, lets it be resized and dragged as `setUp` says, and has its close button and Escape run
    /// `close`.
    void SetUpFrame(const FrameSetUp& setUp, std::function<void()> close);
    void setVisible(bool visible) override;

    /// Shades a box as accepted (white) or refused (pink).
    static void Shade(QLineEdit& box, bool accepted);

    /// A typed optional whole number of 0 or more: stored when it reads, emptied when the box is empty; otherwise
    /// the value stays and the box turns pink.
    static void IntegerTextChanged(QLineEdit& box, std::optional<int>& value);

private:
    DialogFloatingContent* _frame;
};

/// The base of the large tool windows (agent designer, quick study, result charts).
class AbstractDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    using FloatingDialogBase::FloatingDialogBase;

    /// As IntegerTextChanged for an optional number of 0 or more; not-a-number is refused.
    static void DoubleTextChanged(QLineEdit& box, std::optional<double>& value);
};

/// The base of the attribute sub-dialogs (layout, arc, node, port, note, background, about, assignments, team
/// choice, sign-in again). Besides the shading it selects named colours and builds the working-hour-group rows:
/// one row per team, indented by depth, with a check box, the name and, for inner teams with children, a fold mark.
class AbstractAttributeSubDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_MARGIN_WIDTH = 25;
    static constexpr int DEFAULT_GRID_HEIGHT = 30;
    static inline const QString TBLOCK_FOLDING_MINUS = QStringLiteral("\uFF0D");
    static inline const QString TBLOCK_FOLDING_PLUS = QStringLiteral("\uFF0B");
    static inline const QString GRID_ROW_NAME_KEY = QStringLiteral("Grid_Row_");
    static inline const QString CBOX_WORKINGHOURSGROUP_KEY = QStringLiteral("CBox_WorkingHoursGroup_");

    using WorkingHourGroup = models::WorkingHourGroup;

    /// A team and the teams directly below it.
    struct WorkingHourGroupInfo
    {
        int rowIndex = 0;
        WorkingHourGroup* whg = nullptr;
        std::vector<WorkingHourGroupInfo*> childWhgList;

        bool existChild() const { return !childWhgList.empty(); }
    };

    /// A check box that keeps its row highlighted while the derived dialog says so.
    class ExtCheckBox : public QCheckBox
    {
    public:
        using QCheckBox::QCheckBox;
        bool IsFocus = false;
    };

    /// The widgets of one team's row.
    struct WorkingHourGroupRowInfo
    {
        WorkingHourGroup* whg = nullptr;
        QWidget* rowGrid = nullptr;
        QWidget* columnFoldingGrid = nullptr;
        QFrame* columnCBoxGrid = nullptr;
        ExtCheckBox* chk = nullptr;
        QLabel* tb = nullptr;
        QLabel* foldingTBlock = nullptr;
        bool viewParentCBox = true;

        void CreateRow();
    };

    explicit AbstractAttributeSubDialog(QWidget* pane);
    ~AbstractAttributeSubDialog() override;

    QString DefaultAlphaColor = QStringLiteral("255");
    /// The alpha piece of the last colour given to SelectedColor; written back with the colour the user picks.
    QString AlphaColor;

    /// Selects the named colour of an "A,R,G,B" text (compared at full opacity) and keeps its alpha piece; an
    /// empty text selects the first entry and an unknown colour the ninth.
    void SelectedColor(ComboBoxColorPicker& picker, const QString& colorText);

    void CreateWorkingHourGroupInfoDic(const models::Project& project);
    /// Rebuilds the rows in `grid`; `row` counts the rows placed. `viewParentCBox` says whether teams with children
    /// show a check box.
    void CreateWorkingHourGroupRowInfo(const models::Project& project, QWidget& grid, int& row, bool viewParentCBox);
    static int GetMarginLeft(const WorkingHourGroup& group);
    void ChangeGridAccordion(const WorkingHourGroup& group, bool fold);
    void ChangeParentAllChecked(const WorkingHourGroup& group);
    void ChangeChildAllChecked(const WorkingHourGroup& group);

    const std::map<const WorkingHourGroup*, WorkingHourGroupInfo*>& WorkingHourGroupInfoDic() const
    {
        return _infoByGroup;
    }
    const std::vector<std::unique_ptr<WorkingHourGroupRowInfo>>& Rows() const { return _rows; }
    int WorkingHourGroupsNumber() const { return static_cast<int>(_rows.size()); }
    std::vector<WorkingHourGroup*> WorkingHourGroupList() const;
    WorkingHourGroupRowInfo* ActiveWorkingHourGroupRowInfo() const { return _activeRow; }
    QWidget* MyWorkingHoursGroupGrid() const { return _grid; }
    /// The height the row list needs: 30 per visible row.
    int ListHeight() const { return _listHeight; }

    /// The selected teams or members, owned by the derived dialog; may be absent.
    std::vector<const models::DocumentObject*>* SelectAssignments = nullptr;

    /// Presses a fold mark, as the user does.
    void PressFoldMark(WorkingHourGroupRowInfo& row);
    /// Clicks a row's check box, as the user does.
    void ClickCheckBox(WorkingHourGroupRowInfo& row);

protected:
    virtual void TBlock_WorkingHourGroup_PointerPressed(QLabel*) {}
    virtual void SetDefaultWorkingHourGroupRow(WorkingHourGroupRowInfo&, WorkingHourGroup&) {}
    /// A checked team unchecks its ancestors and descendants.
    virtual void ChangeAllChecked(const WorkingHourGroup& group);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkingHourGroupRowInfo* rowOf(const WorkingHourGroup& group) const;
    void highlight(WorkingHourGroupRowInfo& row, bool on);

    std::vector<std::unique_ptr<WorkingHourGroupInfo>> _infos;
    std::map<const WorkingHourGroup*, WorkingHourGroupInfo*> _infoByGroup;
    std::vector<std::unique_ptr<WorkingHourGroupRowInfo>> _rows;
    WorkingHourGroupRowInfo* _activeRow = nullptr;
    QPointer<QWidget> _grid;
    int _listHeight = 0;
};

} // namespace quorvik::app
