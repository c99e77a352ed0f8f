/*
 * Lets the user choose which teams and members carry out one activity, how many workers it takes
 * and how they behave, and writes the choice back to the document. Initialization loads the
 * activity into Selection and the fields; showMembers then lists the members of the active team,
 * grouped by agent. Selection is the shared state: member clicks change it, Capacity counts it,
 * and UpdateButton_Click turns it and the checked team rows into the new assignments. Closing goes
 * through leave, which returns to the activity dialog. The raw pointers in Selection do not own
 * their objects, so those must outlive the dialog's use of them.
 */
#include "app/production/subdialog/assets_assignments_dialog.h"

#include "app/controls/dialog_buttons.h"
#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <utility>

namespace quorvik::app {
namespace {

constexpr int ASSIGNMENT_DIALOG_WIDTH = 560;
constexpr int MEMBER_ROW_HEIGHT = 30;
constexpr int HEADCOUNT_WIDTH = 60;
// Room for the few lines of the note that tells what to do in a project without teams.
constexpr int NO_GROUP_NOTE_HEIGHT = 120;
// The last number is the alpha, 170 of 255, so the colour is partly see-through. The style sheet
// in showMembers therefore has to write it with the alpha included.
const QColor ACTIVE_ROW_BACKGROUND(238, 238, 255, 170);
const QColor ACTIVE_ROW_BORDER(187, 187, 255, 170);

// The scroll area takes ownership of the content, which is why callers create that widget without
// a parent.
QScrollArea* scrolled(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::StyledPanel);
    area->setWidget(content);
    // The dialog's height is set from its rows; the lists take what is left and scroll.
    area->setMinimumHeight(AssetsAssignmentsDialog::DEFAULT_WORKING_HOURS_GROUP_ROW_HEIGHT);
    // Ignored makes the layout disregard the list's own height hint, so a long list scrolls
    // instead of pushing the rows below it out of the fixed-height border.
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return area;
}

// Deletes direct children only, since the widgets nested in a row die with it; a recursive search
// would list them too, and they would be deleted twice. findChildren returns its own list, so
// deleting while looping does not disturb it.
void clearLayout(QWidget& grid)
{
    for (QWidget* child : grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

} // namespace

// The order is that of the combo box, where a blank entry comes first: the code at position 0 here
// is item 1 there. The codes are stored as text in the activity, so a changed spelling no longer
// matches what existing documents hold.
const QStringList& AssetsAssignmentsDialog::BehaviorItem()
{
    static const QStringList codes{QStringLiteral("FI"), QStringLiteral("LS"), QStringLiteral("LC"),
                                   QStringLiteral("LW"), QStringLiteral("SC"), QStringLiteral("ND"),
                                   QStringLiteral("PR"), QStringLiteral("SQ")};
    return codes;
}

// Needs rowGrid, columnCBoxGrid, chk and tb to be set already; it only lays them out. The name
// takes the stretch, so the check box keeps its natural width.
void AssetsAssignmentsDialog::MemberRowInfo::CreateRow()
{
    auto* cells = new QHBoxLayout(columnCBoxGrid);
    cells->setContentsMargins(5, 2, 5, 2);
    cells->setSpacing(Spacing::SMALL);
    cells->addWidget(chk);
    cells->addWidget(tb, 1);
    auto* row = new QHBoxLayout(rowGrid);
    row->setContentsMargins(Spacing::LARGE, 0, 0, 0);
    row->addWidget(columnCBoxGrid, 1);
}

void AssetsAssignmentsDialog::MemberGroupRowInfo::CreateRow()
{
    auto* row = new QHBoxLayout(rowGrid);
    row->setContentsMargins(Spacing::SMALL, 0, 0, 0);
    row->addWidget(tb, 1);
}

// The frame has to be set up before the form is built, because buildForm ends in setBorderHeight,
// which fits Frame().
AssetsAssignmentsDialog::AssetsAssignmentsDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("AssetsAssignmentsDialog__Title")}, [this] { CloseWindow(); });
    SelectAssignments = &Selection;
    buildForm();
}

AssetsAssignmentsDialog::~AssetsAssignmentsDialog()
{
    // Selection ends with the dialog, so the pointer to it must not stay set.
    SelectAssignments = nullptr;
}

// Builds the fixed form once: the two lists, which get the spare height, then the settings, then
// the buttons. The lists stay empty until Initialization fills them. Signals are connected last,
// when every control they use exists.
void AssetsAssignmentsDialog::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    AssetsAssignmentsBorder = new QFrame(this);
    AssetsAssignmentsBorder->setObjectName(QStringLiteral("AssetsAssignmentsBorder"));
    AssetsAssignmentsBorder->setFixedWidth(ASSIGNMENT_DIALOG_WIDTH);
    outer->addWidget(AssetsAssignmentsBorder);

    auto* grid = new QGridLayout(AssetsAssignmentsBorder);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    grid->setVerticalSpacing(Spacing::SMALL);
    grid->addWidget(new QLabel(Texts::Get("AssetsAssignmentsDialog__Groups"), AssetsAssignmentsBorder), 0, 0);
    grid->addWidget(new QLabel(Texts::Get("AssetsAssignmentsDialog__Members"), AssetsAssignmentsBorder), 0, 1);
    WorkingHoursGroupGrid = new QWidget;
    WorkingHoursGroupGrid->setObjectName(QStringLiteral("WorkingHoursGroupGrid"));
    grid->addWidget(scrolled(WorkingHoursGroupGrid, AssetsAssignmentsBorder), 1, 0);
    GroupMemberGrid = new QWidget;
    GroupMemberGrid->setObjectName(QStringLiteral("GroupMemberGrid"));
    // clearMembers and showMembers use this layout without a null check, so it has to be installed
    // before either runs.
    new QVBoxLayout(GroupMemberGrid);
    grid->addWidget(scrolled(GroupMemberGrid, AssetsAssignmentsBorder), 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(Spacing::MEDIUM);
    settings->addWidget(new QLabel(Texts::Get("AssetsAssignmentsDialog__NumberOfWorkers"), AssetsAssignmentsBorder), 0,
                        0);
    auto* count = new QHBoxLayout;
    count->setSpacing(Spacing::TIGHT);
    NumberOfWorkers = new QLineEdit(AssetsAssignmentsBorder);
    NumberOfWorkers->setObjectName(QStringLiteral("NumberOfWorkers"));
    NumberOfWorkers->setFixedWidth(HEADCOUNT_WIDTH);
    NumberOfWorkers->setAlignment(Qt::AlignRight);
    NumberOfWorkers_MinusBtn =
        Theme::IconButton(Icon::ArrowDown, Texts::Get("AssetsAssignmentsDialog__Minus"), AssetsAssignmentsBorder, 16);
    NumberOfWorkers_MinusBtn->setObjectName(QStringLiteral("NumberOfWorkers_MinusBtn"));
    NumberOfWorkers_PlusBtn =
        Theme::IconButton(Icon::ArrowUp, Texts::Get("AssetsAssignmentsDialog__Plus"), AssetsAssignmentsBorder, 16);
    NumberOfWorkers_PlusBtn->setObjectName(QStringLiteral("NumberOfWorkers_PlusBtn"));
    // Holding a button down repeats its clicked signal, so the number keeps running until it is
    // released.
    for (QToolButton* button : {NumberOfWorkers_MinusBtn, NumberOfWorkers_PlusBtn})
        button->setAutoRepeat(true);
    count->addWidget(NumberOfWorkers);
    count->addWidget(NumberOfWorkers_MinusBtn);
    count->addWidget(NumberOfWorkers_PlusBtn);
    count->addStretch();
    settings->addLayout(count, 0, 1);
    settings->addWidget(new QLabel(Texts::Get("AssetsAssignmentsDialog__Behavior"), AssetsAssignmentsBorder), 1, 0);
    auto* behaviour = new QHBoxLayout;
    CBox_Behavior = new QComboBox(AssetsAssignmentsBorder);
    CBox_Behavior->setObjectName(QStringLiteral("CBox_Behavior"));
    Behavior = new QLineEdit(AssetsAssignmentsBorder);
    Behavior->setObjectName(QStringLiteral("Behavior"));
    Behavior->setPlaceholderText(Texts::Get("AssetsAssignmentsDialog__BehaviorText"));
    behaviour->addWidget(CBox_Behavior);
    behaviour->addWidget(Behavior, 1);
    settings->addLayout(behaviour, 1, 1);
    settings->setColumnStretch(1, 1);
    grid->addLayout(settings, 2, 0, 1, 2);

    grid->addLayout(MakeUpdateCancelRow(AssetsAssignmentsBorder, "AssetsAssignmentsDialog__Update",
                                        "AssetsAssignmentsDialog__Cancel", UpdateButton, CancelButton, Spacing::MEDIUM),
                    3, 0, 1, 2);
    setBorderHeight(DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT);

    connect(UpdateButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, UpdateButton_Click()); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(NumberOfWorkers_PlusBtn, &QToolButton::clicked, this, [this] { NumberOfWorkers_PlusBtn_Click(); });
    connect(NumberOfWorkers_MinusBtn, &QToolButton::clicked, this, [this] { NumberOfWorkers_MinusBtn_Click(); });
    // editingFinished comes on Return as well as on loss of focus, so both bring the typed number
    // into range.
    connect(NumberOfWorkers, &QLineEdit::editingFinished, this, [this] { NumberOfWorkers_LostFocus(); });
    // activated is sent only for a choice by the user; the setCurrentIndex calls in Initialization
    // therefore do not run the handler.
    connect(CBox_Behavior, &QComboBox::activated, this, [this] { CBox_Behavior_SelectionChanged(); });
}

// Looked up anew at each call and may be null; callers test it before they use the project or
// leave the dialog.
ProjectPane* AssetsAssignmentsDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

// Initialization leaves at most one of the four pointers set, so the order of the tests does not
// matter afterwards. The result is null when none is set.
models::Activity* AssetsAssignmentsDialog::activity() const
{
    if (ActiveTransportActivity)
        return ActiveTransportActivity.Get();
    if (ActiveStationActivity)
        return ActiveStationActivity.Get();
    if (ActiveToolingActivity)
        return ActiveToolingActivity.Get();
    return ActiveStaticTransportActivity.Get();
}

// Sets the widget's height and the remembered height together. adjustHeight compares against the
// remembered one, so a height set on the border directly would mislead it. The flag given to
// FitFrame is a local, which leaves _placed alone.
void AssetsAssignmentsDialog::setBorderHeight(int height)
{
    AssetsAssignmentsBorder->setFixedHeight(height);
    AssetsAssignmentsBorderHeight = height;
    bool stay = true;
    FitFrame(Frame(), stay);
}

// Loads one activity and resets what an earlier one left behind. The order counts: Selection is
// filled before the team rows are made, because their check boxes are derived from it, and
// WorkingHoursGroupGridHeight is set before showMembers, whose height calculation reads it.
// Without a pane it returns before changing anything.
void AssetsAssignmentsDialog::Initialization(Ptr<models::TransportActivity> transport,
                                             Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                             Ptr<models::StaticTransportActivity> staticTransport)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // The first activity given is the one edited.
    ActiveTransportActivity = transport;
    ActiveStationActivity = transport ? nullptr : station;
    ActiveToolingActivity = transport || station ? nullptr : tooling;
    ActiveStaticTransportActivity = transport || station || tooling ? nullptr : staticTransport;
    models::Activity* edited = activity();
    if (!edited)
        return;
    // The activity dialog closes just before this one opens; its table gets the keyboard back afterwards.
    Frame().KeepKeyboardFrom(owner->Hosted(QStringLiteral("MyActivity")));

    bool countable = false;
    if (ActiveTransportActivity) {
        NowHeadcount = ActiveTransportActivity->Headcount();
    } else if (ActiveStationActivity || ActiveToolingActivity) {
        const models::WorkActivity& work = ActiveStationActivity
                                               ? static_cast<const models::WorkActivity&>(*ActiveStationActivity)
                                               : *ActiveToolingActivity;
        NowHeadcount = work.Headcount();
        countable = true;
    } else {
        NowHeadcount = 1;
    }
    // Only station and tooling activities have a number the user may change. For the two transport
    // kinds the controls are disabled and the limit is 1.
    MaxHeadcount = countable ? INT_MAX : 1;
    for (QWidget* control : {static_cast<QWidget*>(NumberOfWorkers), static_cast<QWidget*>(NumberOfWorkers_PlusBtn),
                             static_cast<QWidget*>(NumberOfWorkers_MinusBtn)})
        control->setEnabled(countable);

    Selection.clear();
    for (const Ref<models::Assignee>& item : edited->Assignments())
        if (item)
            Selection.push_back(item.Get());
    // An activity with no headcount is shown as 1. From here on NowHeadcount has a value, which is
    // the fallback for unreadable input.
    if (!NowHeadcount)
        NowHeadcount = 1;
    NumberOfWorkers->setText(QString::number(*NowHeadcount));

    CBox_Behavior->clear();
    // The blank entry takes index 0 and means no code, so a real code is found at an index above
    // 0.
    CBox_Behavior->addItem(QString());
    CBox_Behavior->addItems(BehaviorItem());
    Behavior->clear();
    CBox_Behavior->setCurrentIndex(0);

    clearMembers();
    const models::Project& project = *owner->MyProject();
    CreateWorkingHourGroupInfoDic(project);
    int rows = 0;
    CreateWorkingHourGroupRowInfo(project, *WorkingHoursGroupGrid, rows, true);
    WorkingHoursGroupGridHeight = DEFAULT_WORKING_HOURS_GROUP_ROW_HEIGHT * WorkingHourGroupsNumber();
    setBorderHeight(std::min(DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT + WorkingHoursGroupGridHeight,
                             DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT + ASSETS_ASSIGNMENTS_BORDER_MAX_HEIGHT));

    const QString behaviour = TextOf(edited->WorkerBehavior());
    if (!behaviour.isEmpty()) {
        // The stored text is an optional code and free text, joined by a comma. "FI,slowly,twice"
        // selects FI and leaves "slowly,twice" in the field. "slowly,twice" matches no code, so
        // the blank entry is selected and the whole text, first piece included, goes into the
        // field.
        QStringList pieces = behaviour.split(QLatin1Char(','));
        const int code = CBox_Behavior->findText(pieces.front());
        if (code > 0) {
            CBox_Behavior->setCurrentIndex(code);
            pieces.removeFirst();
        } else {
            CBox_Behavior->setCurrentIndex(0);
        }
        Behavior->setText(pieces.join(QLatin1Char(',')));
    }

    if (WorkingHourGroupRowInfo* active = ActiveWorkingHourGroupRowInfo())
        showMembers(*active);
    else {
        // Without a team there is no member list to show; the note says why it is empty.
        NoGroupNote = new QLabel(Texts::Get("AssetsAssignmentsDialog__NoGroup"), GroupMemberGrid);
        NoGroupNote->setObjectName(QStringLiteral("NoGroupNote"));
        NoGroupNote->setWordWrap(true);
        GroupMemberGrid->layout()->addWidget(NoGroupNote);
        setBorderHeight(DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT + NO_GROUP_NOTE_HEIGHT);
    }
    FitFrame(Frame(), _placed);
}

// Only the team the member belongs to directly is compared here, not the teams above it. A team in
// Selection is therefore checked unless one of its own members is in Selection too.
void AssetsAssignmentsDialog::SetDefaultWorkingHourGroupRow(WorkingHourGroupRowInfo& row, WorkingHourGroup& group)
{
    // A team of which single members are chosen shows unchecked.
    const bool memberChosen = std::ranges::any_of(Selection, [&](const models::DocumentObject* item) {
        const auto* member = dynamic_cast<const models::Member*>(item);
        return member && member->WorkingHourGroup().Get() == &group;
    });
    row.chk->setChecked(!memberChosen && selected(&group));
}

// Compares addresses, so it finds the very same document object, not one with equal contents.
bool AssetsAssignmentsDialog::selected(const models::DocumentObject* item) const
{
    return std::ranges::find(Selection, item) != Selection.end();
}

// Removes each occurrence, so an object entered twice is gone after one call; an object that is
// not there changes nothing.
void AssetsAssignmentsDialog::deselect(const models::DocumentObject* item)
{
    std::erase(Selection, item);
}

// Drops the row records and the widgets together, since the click handlers of the member boxes
// hold raw pointers to the records. The note is a child of GroupMemberGrid and is deleted with the
// rest, so its pointer is cleared as well.
void AssetsAssignmentsDialog::clearMembers()
{
    MemberNumber = 0;
    _memberRows.clear();
    MemberGroupRowInfoDic.clear();
    NoGroupNote = nullptr;
    clearLayout(*GroupMemberGrid);
    QLayout* layout = GroupMemberGrid->layout();
    // Deleting the widgets leaves the stretch at the end of the layout, which is no widget.
    // Without this loop each change of team would add one more.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
}

void AssetsAssignmentsDialog::TBlock_WorkingHourGroup_PointerPressed(QLabel* name)
{
    for (const auto& row : Rows())
        if (row->tb == name) {
            showMembers(*row);
            return;
        }
}

// Makes one team active: marks its row, rebuilds the member list from the project and refits the
// height. Checks are restored from Selection, so choices made under one team survive a visit to
// another.
void AssetsAssignmentsDialog::showMembers(WorkingHourGroupRowInfo& active)
{
    for (const auto& row : Rows()) {
        const bool on = row.get() == &active;
        // The leading dot limits the style to plain QFrame objects; labels, which derive from
        // QFrame, get no border of their own. HexArgb keeps the alpha: 238, 238, 255 with alpha
        // 170 becomes #aaeeeeff. The empty style removes the mark from the other rows.
        row->columnCBoxGrid->setStyleSheet(
            on ? QStringLiteral(".QFrame { background: %1; border: 1px solid %2; "
                                "border-radius: 5px; }")
                     .arg(ACTIVE_ROW_BACKGROUND.name(QColor::HexArgb), ACTIVE_ROW_BORDER.name(QColor::HexArgb))
               : QString());
        row->chk->IsFocus = on;
    }

    clearMembers();
    const models::Project* project = pane() ? pane()->MyProject().Get() : nullptr;
    if (project)
        for (const Ref<models::Member>& member : project->Assets().Members()) {
            if (member->WorkingHourGroup().Get() != active.whg)
                continue;
            models::Agent* agent = member->Agent().Get();
            // A linear search in a vector keeps the agents in the order their first member
            // appears. Members without an agent share one header with an empty name.
            auto header =
                std::ranges::find_if(MemberGroupRowInfoDic, [&](const auto& entry) { return entry.first == agent; });
            if (header == MemberGroupRowInfoDic.end()) {
                auto info = std::make_unique<MemberGroupRowInfo>();
                info->agent = agent;
                MemberGroupRowInfoDic.emplace_back(agent, std::move(info));
                header = MemberGroupRowInfoDic.end() - 1;
            }
            auto row = std::make_unique<MemberRowInfo>();
            row->member = member.Get();
            // The header list borrows the row while _memberRows owns it. The record lives on the
            // heap, so this pointer stays valid when the vector grows.
            header->second->memberRowInfoList.push_back(row.get());
            _memberRows.push_back(std::move(row));
        }

    QLayout* layout = GroupMemberGrid->layout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int number = 0;
    for (const auto& [agent, header] : MemberGroupRowInfoDic) {
        header->rowGrid = new QWidget(GroupMemberGrid);
        header->rowGrid->setFixedHeight(MEMBER_ROW_HEIGHT);
        header->tb = new QLabel(agent ? TextOf(agent->Name()) : QString(), header->rowGrid);
        header->tb->setTextFormat(Qt::PlainText);
        QFont bold = header->tb->font();
        bold.setBold(true);
        header->tb->setFont(bold);
        header->CreateRow();
        layout->addWidget(header->rowGrid);
        for (MemberRowInfo* row : header->memberRowInfoList) {
            row->rowGrid = new QWidget(GroupMemberGrid);
            row->rowGrid->setFixedHeight(MEMBER_ROW_HEIGHT);
            row->columnCBoxGrid = new QWidget(row->rowGrid);
            row->chk = new ExtCheckBox(row->columnCBoxGrid);
            // The number runs on across the agent headers, so each box in the list has a name of
            // its own.
            row->chk->setObjectName(CBOX_GROUPMEMBER_KEY + QString::number(number++));
            row->chk->setChecked(selected(row->member));
            row->tb = new QLabel(TextOf(row->member->Name()) + QLatin1Char('(') +
                                     QString::number(row->member->Count()) + QLatin1Char(')'),
                                 row->columnCBoxGrid);
            row->tb->setTextFormat(Qt::PlainText);
            row->CreateRow();
            // clicked is sent for user clicks only. The setChecked calls made elsewhere in the
            // dialog do not reach the handler, so that code must update Selection itself.
            connect(row->chk, &QCheckBox::clicked, this, [this, row] { CBox_Member_Click(*row); });
            layout->addWidget(row->rowGrid);
        }
    }
    MemberNumber = number;
    if (number == 0) {
        auto* none = new QLabel(Texts::Get("AssetsAssignmentsDialog__NoMember"), GroupMemberGrid);
        none->setWordWrap(true);
        none->setContentsMargins(Spacing::SMALL, Spacing::SMALL, 0, 0);
        layout->addWidget(none);
    }
    if (auto* box = qobject_cast<QVBoxLayout*>(layout))
        box->addStretch(1);
    adjustHeight();
}

// Fits the height to the active team's members but keeps room for the team list. With a default
// height D, a team list of 60 and a current height of D+60, members needing 90 raise it to D+90,
// or to the maximum if that is less. Changing to a team whose members need 30 brings it back to
// D+60.
void AssetsAssignmentsDialog::adjustHeight()
{
    const int estimate = DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT +
                         DEFAULT_MEMBER_GROUP_ROW_HEIGHT * static_cast<int>(MemberGroupRowInfoDic.size()) +
                         DEFAULT_MEMBER_ROW_HEIGHT * MemberNumber;
    const int current = static_cast<int>(AssetsAssignmentsBorderHeight);
    const int maximum = DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT + ASSETS_ASSIGNMENTS_BORDER_MAX_HEIGHT;
    if (estimate > current) {
        setBorderHeight(std::min(estimate, maximum));
        return;
    }
    const int base = DEFAULT_ASSETS_ASSIGNMENTS_BORDER_HEIGHT + WorkingHoursGroupGridHeight;
    if (estimate > base)
        setBorderHeight(estimate);
    else if (base > estimate)
        setBorderHeight(base);
}

// The box already has its new state here. Clearing it just removes the member; setting it adds the
// member and then climbs the team chain. With team B under team A, choosing a member of B clears
// both B and A, so a lone member is not counted again through its team.
void AssetsAssignmentsDialog::CBox_Member_Click(MemberRowInfo& row)
{
    if (!row.chk->isChecked()) {
        deselect(row.member);
        return;
    }
    Selection.push_back(row.member);
    // A member chosen on its own stands in for its team and the teams above it.
    for (Ptr<models::WorkingHourGroup> group = row.member->WorkingHourGroup(); group; group = group->Parent())
        for (const auto& groupRow : Rows())
            if (groupRow->whg == group.Get()) {
                groupRow->chk->setChecked(false);
                deselect(group.Get());
            }
}

// Makes a team's choice replace narrower or wider ones: the rows of related teams are handled
// first, then the single members.
void AssetsAssignmentsDialog::ChangeAllChecked(const WorkingHourGroup& group)
{
    ChangeParentAllChecked(group);
    ChangeChildAllChecked(group);
    if (MemberNumber > 0) {
        // With member rows on screen, box and Selection have to change together, or the next
        // Capacity would count members that show as unchecked.
        for (const auto& row : _memberRows)
            if (row->chk && row->chk->isChecked()) {
                row->chk->setChecked(false);
                deselect(row->member);
            }
        return;
    }
    // No member boxes exist in this case, so only Selection is pruned. Members of teams further
    // down count as well, because the test climbs through all parents.
    std::erase_if(Selection, [&](const models::DocumentObject* item) {
        const auto* member = dynamic_cast<const models::Member*>(item);
        return member && SearchParentWorkingHourGroup(group, *member);
    });
}

// Starts at the member's own team, so a direct member counts as inside the group. A member without
// a team gives false.
bool AssetsAssignmentsDialog::SearchParentWorkingHourGroup(const models::WorkingHourGroup& group,
                                                           const models::Member& member)
{
    for (Ptr<models::WorkingHourGroup> at = member.WorkingHourGroup(); at; at = at->Parent())
        if (at.Get() == &group)
            return true;
    return false;
}

void AssetsAssignmentsDialog::NumberOfWorkers_PlusBtn_Click()
{
    const int count = ParseLocaleInt(NumberOfWorkers->text()).value_or(1);
    // At INT_MAX the number stays as it is, since adding 1 would overflow. Unreadable text counts
    // as 1, so the button then shows 2.
    NumberOfWorkers->setText(QString::number(count == INT_MAX ? count : count + 1));
}

void AssetsAssignmentsDialog::NumberOfWorkers_MinusBtn_Click()
{
    const int count = ParseLocaleInt(NumberOfWorkers->text()).value_or(1);
    // The button stops at 1: from 3 it goes to 2, from 1 it stays at 1.
    NumberOfWorkers->setText(count > 1 ? QString::number(count - 1) : QStringLiteral("1"));
}

void AssetsAssignmentsDialog::NumberOfWorkers_LostFocus()
{
    // Unreadable text falls back to the last accepted number: after 5, typing "abc" brings 5 back.
    // The accepted number becomes the fallback for the next time.
    int count = ParseLocaleInt(NumberOfWorkers->text()).value_or(NowHeadcount.value_or(1));
    count = std::min(count, MaxHeadcount);
    NumberOfWorkers->setText(QString::number(count));
    NowHeadcount = count;
}

// Adds up how many workers the selection can supply. A team with two members of count 2 and 3,
// plus a single member of count 1 from elsewhere, gives 6. An item that is neither team nor member
// counts as 1, and a transport activity gives 1 whatever is selected.
int AssetsAssignmentsDialog::Capacity() const
{
    if (ActiveTransportActivity)
        return 1;
    const ProjectPane* owner = pane();
    int capacity = 0;
    for (const models::DocumentObject* item : Selection) {
        if (const auto* group = dynamic_cast<const models::WorkingHourGroup*>(item)) {
            // Only the team's own members count, not those of the teams below it.
            if (owner)
                for (const Ref<models::Member>& member : owner->MyProject()->Assets().Members())
                    if (member->WorkingHourGroup().Get() == group)
                        capacity += member->Count();
        } else if (const auto* member = dynamic_cast<const models::Member*>(item)) {
            capacity += member->Count();
        } else {
            capacity += 1;
        }
    }
    return capacity;
}

// Checks first and writes afterwards, so a refused update leaves the document unchanged and the
// dialog open with its input.
QCoro::Task<> AssetsAssignmentsDialog::UpdateButton_Click()
{
    ProjectPane* owner = pane();
    models::Activity* edited = activity();
    if (!owner || !edited)
        co_return;
    const int capacity = Capacity();
    int workers = ParseLocaleInt(NumberOfWorkers->text()).value_or(NowHeadcount.value_or(1));
    // With nobody assigned the number falls back to 1, whatever the field says.
    if (Selection.empty())
        workers = 1;
    // A capacity of 0 skips the test, so an empty selection can be stored. A capacity of 3 with 4
    // workers asked for brings up the message and ends here.
    if (capacity != 0 && capacity < workers) {
        DialogOpen();
        MsgDialog::DialogOpen();
        co_await Tasks::Guard(this,
                              MsgDialog::SummaryDialog(this, Texts::Get("ContentDialog__Confirm_Title"),
                                                       Texts::Get("ContentDialog__Alert_MeetsTheNumberOfWorkers"), {}));
        MsgDialog::DialogClose();
        DialogClose();
        co_return;
    }
    if (ActiveTransportActivity)
        ActiveTransportActivity->SetHeadcount(workers);
    else if (ActiveStationActivity)
        ActiveStationActivity->SetHeadcount(workers);
    else if (ActiveToolingActivity)
        ActiveToolingActivity->SetHeadcount(workers);

    // Members are taken from Selection, because only the active team's members have boxes on
    // screen. Teams are taken from the check boxes of their rows. The members therefore come first
    // in the new list.
    List<Ref<models::Assignee>> assignments;
    for (const models::DocumentObject* item : Selection)
        if (dynamic_cast<const models::Member*>(item))
            assignments.push_back(const_cast<models::DocumentObject*>(item)->SelfRef().As<models::Assignee>());
    for (const auto& row : Rows())
        if (row->chk->isChecked())
            assignments.push_back(row->whg->SelfRef().As<models::Assignee>());
    edited->Assignments().Assign(assignments);

    const QString code = CBox_Behavior->currentIndex() >= 0 ? CBox_Behavior->currentText() : QString();
    const QString free = Behavior->text();
    QString behaviour;
    // Joins code and free text in the form Initialization splits again: "FI" and "slowly" give
    // "FI,slowly", a part on its own is stored without a comma, and two empty parts give the empty
    // text.
    if (CBox_Behavior->currentIndex() >= 0)
        behaviour = free.isEmpty() ? code : code.isEmpty() ? free : code + QLatin1Char(',') + free;
    edited->SetWorkerBehavior(behaviour.toStdString());
    leave();
}

void AssetsAssignmentsDialog::CancelButton_Click()
{
    CloseWindow();
}

// leave uses the pane without a test, so it may run only while there is one.
void AssetsAssignmentsDialog::CloseWindow()
{
    if (pane())
        leave();
}

// The activities and the pane are copied to locals before the first call, so the second still gets
// them even if closing this dialog resets the members. Giving the keyboard back is the counterpart
// of KeepKeyboardFrom in Initialization and comes last, once the activity dialog has been toggled.
void AssetsAssignmentsDialog::leave()
{
    ProjectPane* owner = pane();
    const Ptr<models::TransportActivity> transport = ActiveTransportActivity;
    const Ptr<models::StationActivity> station = ActiveStationActivity;
    const Ptr<models::ToolingActivity> tooling = ActiveToolingActivity;
    const Ptr<models::StaticTransportActivity> staticTransport = ActiveStaticTransportActivity;
    owner->ToggleAssetsAssignments(nullptr, nullptr, nullptr, nullptr);
    owner->ToggleActivity(false, transport, station, tooling, staticTransport);
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
