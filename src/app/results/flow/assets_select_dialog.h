#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "base/list.h"

#include <QAbstractListModel>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListView;
class QListWidget;
class QMenu;
class QPushButton;

namespace quorvik::app {

class MaterialFlowDialog;

/// One member of the asset choice: whether the material-flow chart draws its assets, its name and the working-hour
/// group it is listed under.
class MemberInfo : public Observable
{
public:
    MemberInfo(bool isShow, std::string name, std::string whgName)
        : IsShow(isShow), _name(std::move(name)), _whgName(std::move(whgName))
    {
    }

    /// Whether the member's assets are drawn; a change made in code is announced as "IsShow".
    bool IsShow;
    const std::string& Name() const { return _name; }
    const std::string& WHGName() const { return _whgName; }

private:
    std::string _name;
    std::string _whgName;
};

using MemberInfoList = std::vector<std::shared_ptr<MemberInfo>>;

/// The rows of one working-hour group, each a tick and a name; ticking writes the row's `IsShow` at once.
class MemberInfoListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(MemberInfoList rows);
    const MemberInfoList& Rows() const { return _rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void watch();
    void refresh(const MemberInfo& row);

    MemberInfoList _rows;
    std::vector<Connection> _watching;
};

/// Chooses whose movements the material-flow chart draws: the project's members by working-hour group, each with
/// a tick. Apply hands the unticked members to the chart and opens it again; closing keeps the ticks for the next
/// showing but changes nothing in the chart.
class AssetsSelectDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit AssetsSelectDialog(QWidget* pane);
    ~AssetsSelectDialog() override;

    /// Made ready for the chart and its process selection each time the dialog is shown.
    void Initialization(MaterialFlowDialog* parentDialog, std::optional<List<std::string>> processNameList);
    void CreateGroupListView();

    void AssetsSelectDialog_Loaded();
    void AssetsSelect_GroupListView_SelectionChanged();
    /// A right press in the member list, at a point of its viewport: selects the row there and offers to tick or
    /// untick the whole group.
    void AssetsSelect_ListView_RightTapped(QPoint position);
    void MemberList_SelectAll();
    void MemberList_DeselectAll();
    void ApplyButton_Click();
    void CloseWindow();

    QStringList GroupNames;
    /// The rows of the selected group; the same objects as in AllMemberInfos.
    std::optional<MemberInfoList> MemberInfos;
    /// One row per member of the run's project, made once per run result.
    MemberInfoList AllMemberInfos;
    std::optional<List<std::string>> SelectProcessNameList;
    QPointer<MaterialFlowDialog> PanretDialog;

    QWidget* AssetsSelectBorder() const { return _border; }
    QPushButton* ApplyButton() const { return _applyButton; }
    QListWidget* AssetsSelect_GroupListView() const { return _groupList; }
    QListView* AssetsSelect_MemberListView() const { return _memberList; }
    /// The menu of the last right press, while it is open.
    QMenu* ContextMenu() const { return _menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setAll(bool show);

    QWidget* _border = nullptr;
    QPushButton* _applyButton = nullptr;
    QListWidget* _groupList = nullptr;
    QListView* _memberList = nullptr;
    MemberInfoListModel* _memberModel = nullptr;
    QPointer<QMenu> _menu;
    bool _loaded = false;
};

} // namespace quorvik::app
