#pragma once

#include "app/controls/dialog_bases.h"
#include "base/ptr.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvik::models {
class Activity;
class Agent;
class Member;
class StaticTransportActivity;
class StationActivity;
class ToolingActivity;
class TransportActivity;
} // namespace quorvik::models

namespace quorvik::app {

class ProjectPane;

/// Decides who performs one activity: the teams and members assigned to it, the number of workers it needs and the
/// worker behaviour. It serves transport, station, tooling and static transport activities alike. Choices are
/// kept in the dialog until Update, which checks that the chosen teams and members are enough for the number of
/// workers; Update and Cancel return to the activity dialog at the same activity.
class AssetsAssignmentsDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    static constexpr int ASSETS_ASSIGNMENTS_BORDER_MAX_HEIGHT = 500;
    static constexpr int DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT = 180;
    static constexpr int DEFAULT_WORKING_HOURS_GROUP_ROW_HEIGHT = 30;
    static constexpr int DEFAULT_MEMBER_GROUP_ROW_HEIGHT = 32;
    static constexpr int DEFAULT_MEMBER_ROW_HEIGHT = 38;
    static inline const QString CBOX_GROUPMEMBER_KEY = QStringLiteral("CBox_GroupMember_");
    /// The worker behaviour codes, in the order the chooser offers them.
    static const QStringList& BehaviorItem();

    /// A member's row in the member list.
    struct MemberRowInfo
    {
        models::Member* member = nullptr;
        QWidget* rowGrid = nullptr;
        QWidget* columnCBoxGrid = nullptr;
        ExtCheckBox* chk = nullptr;
        QLabel* tb = nullptr;

        void CreateRow();
    };

    /// The header of one agent's members in the member list.
    struct MemberGroupRowInfo
    {
        models::Agent* agent = nullptr;
        QWidget* rowGrid = nullptr;
        QLabel* tb = nullptr;
        std::vector<MemberRowInfo*> memberRowInfoList;

        void CreateRow();
    };

    explicit AssetsAssignmentsDialog(QWidget* pane);
    ~AssetsAssignmentsDialog() override;

    /// Shows the first of the activities given.
    void Initialization(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                        Ptr<models::ToolingActivity> tooling, Ptr<models::StaticTransportActivity> staticTransport);
    QCoro::Task<> UpdateButton_Click();
    void CancelButton_Click();
    void CloseWindow();

    void CBox_Member_Click(MemberRowInfo& row);
    void NumberOfWorkers_PlusBtn_Click();
    void NumberOfWorkers_MinusBtn_Click();
    void NumberOfWorkers_LostFocus();
    void CBox_Behavior_SelectionChanged() {}

    /// The member belongs to the team or to one below it.
    static bool SearchParentWorkingHourGroup(const models::WorkingHourGroup& group, const models::Member& member);
    /// The workers the chosen teams and members can supply; 1 for a transport activity.
    int Capacity() const;

    /// True while Update's message is open.
    bool IsOpend() const { return _isOpend; }
    void DialogOpen() { _isOpend = true; }
    void DialogClose() { _isOpend = false; }

    Ptr<models::TransportActivity> ActiveTransportActivity;
    Ptr<models::StationActivity> ActiveStationActivity;
    Ptr<models::ToolingActivity> ActiveToolingActivity;
    Ptr<models::StaticTransportActivity> ActiveStaticTransportActivity;
    std::optional<int> NowHeadcount;
    int MaxHeadcount = 1;
    int MemberNumber = 0;
    /// The agent headers of the member list, in order of first appearance.
    std::vector<std::pair<models::Agent*, std::unique_ptr<MemberGroupRowInfo>>> MemberGroupRowInfoDic;
    int WorkingHoursGroupGridHeight = 0;
    double AssetsAssignmentsBorderHeight = 0;
    /// The selection while the dialog is open: teams and members.
    std::vector<const models::DocumentObject*> Selection;

    /// The member rows shown, in order.
    const std::vector<std::unique_ptr<MemberRowInfo>>& MemberRows() const { return _memberRows; }

protected:
    void TBlock_WorkingHourGroup_PointerPressed(QLabel* name) override;
    void SetDefaultWorkingHourGroupRow(WorkingHourGroupRowInfo& row, WorkingHourGroup& group) override;
    void ChangeAllChecked(const WorkingHourGroup& group) override;

private:
    QFrame* AssetsAssignmentsBorder = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QWidget* GroupMemberGrid = nullptr;
    QWidget* WorkingHoursGroupGrid = nullptr;
    QComboBox* CBox_Behavior = nullptr;
    QLineEdit* Behavior = nullptr;
    QLineEdit* NumberOfWorkers = nullptr;
    QToolButton* NumberOfWorkers_PlusBtn = nullptr;
    QToolButton* NumberOfWorkers_MinusBtn = nullptr;
    QLabel* NoGroupNote = nullptr;

    void buildForm();
    ProjectPane* pane() const;
    models::Activity* activity() const;
    void showMembers(WorkingHourGroupRowInfo& row);
    void clearMembers();
    void adjustHeight();
    void setBorderHeight(int height);
    void deselect(const models::DocumentObject* item);
    bool selected(const models::DocumentObject* item) const;
    /// Hides the dialog and brings the activity dialog back at the same activity.
    void leave();

    std::vector<std::unique_ptr<MemberRowInfo>> _memberRows;
    bool _isOpend = false;
    bool _placed = false;
};

} // namespace quorvik::app
