/*
 * Builds the form for a project's name, description and share level, and moves values between it
 * and the project. On arrival the fields are filled from the project of the pane passed in, the
 * loaded values are remembered, and what the user may not change is locked. While the page is
 * open, edits live in the widgets and in _editAccess, not in the project. Leaving the page is the
 * point where the project is written, with the edits if ApplyFlg is set and with the remembered
 * values otherwise.
 */
#include "app/shell/project_info_page.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/save_checks.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

// Null stands for an access value without a text of its own, so a caller that passes a project's
// value must test the result before looking the text up.
const char* shareTextId(models::Shared access)
{
    switch (access) {
    case models::Shared::None:
        return "Shared__None";
    case models::Shared::Read:
        return "Shared__Read";
    case models::Shared::Write:
        return "Shared__Write";
    default:
        return nullptr;
    }
}

} // namespace

ProjectInfoPage::ProjectInfoPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("ProjectInfoPage"));
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("TopGrid"));
    top->setContentsMargins(Spacing::SECTION, Spacing::SECTION, Spacing::SECTION, Spacing::SECTION);
    top->setSpacing(Spacing::LARGE);
    auto* title = new QLabel(Texts::Get("ProjectInfoPage__Title"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    top->addWidget(title);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(Spacing::LARGE);
    form->setVerticalSpacing(Spacing::MEDIUM);
    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("TextBox_Name"));
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("TextBox_Description"));
    _description->setMinimumHeight(120);
    _share = new QComboBox;
    _share->setObjectName(QStringLiteral("CBox_Share"));
    for (const char* id : {"Shared__None", "Shared__Read", "Shared__Write"})
        _share->addItem(Texts::Get(id));
    // QComboBox shows the placeholder while no entry is current, that is at index -1.
    _share->setPlaceholderText(Texts::Get("Shared__None"));
    // activated fires for a choice by the user but not for setCurrentIndex, so selectShare can
    // move the box without coming back through shareSelected.
    connect(_share, &QComboBox::activated, this, &ProjectInfoPage::shareSelected);
    form->addRow(Texts::Get("ProjectInfoPage__Name"), _name);
    form->addRow(Texts::Get("ProjectInfoPage__Description"), _description);
    form->addRow(Texts::Get("ProjectInfoPage__Share"), _share);
    auto* formHolder = new QWidget;
    formHolder->setMaximumWidth(640);
    formHolder->setLayout(form);
    top->addWidget(formHolder);

    auto* buttons = new QHBoxLayout;
    _back = new QPushButton(Texts::Get("ProjectInfoPage__Back"));
    _back->setObjectName(QStringLiteral("Button_Back"));
    _apply = new QPushButton(Texts::Get("ProjectInfoPage__Apply"));
    _apply->setObjectName(QStringLiteral("Button_Apply"));
    _apply->setDefault(true);
    buttons->addWidget(_back);
    buttons->addWidget(_apply);
    buttons->addStretch(1);
    top->addLayout(buttons);
    top->addStretch(1);

    connect(_back, &QPushButton::clicked, this, &ProjectInfoPage::Button_Back_Click);
    connect(_apply, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, Button_Apply_Click()); });
}

QString ProjectInfoPage::EditName() const
{
    return _name->text();
}

QString ProjectInfoPage::EditDesc() const
{
    return _description->toPlainText();
}

// Sets the value and the box together. For an access value without a text, only _editAccess
// changes and the box keeps its entry.
void ProjectInfoPage::selectShare(models::Shared access)
{
    _editAccess = access;
    if (const char* id = shareTextId(access))
        _share->setCurrentIndex(_share->findText(Texts::Get(id)));
}

// Finds the access value by the entry's text, not by its position, so the order of the entries is
// free but their texts must differ from one another.
void ProjectInfoPage::shareSelected(int index)
{
    if (index < 0)
        return;
    const QString text = _share->itemText(index);
    for (const models::Shared access : {models::Shared::None, models::Shared::Read, models::Shared::Write})
        if (text == Texts::Get(shareTextId(access))) {
            _editAccess = access;
            return;
        }
}

void ProjectInfoPage::OnNavigatedTo(NavigationMode mode, const std::any& parameter)
{
    // Only a new visit brings a pane; other modes go on with the one kept from before. The pointer
    // form of any_cast gives null for a parameter of another type instead of throwing.
    if (mode == NavigationMode::New)
        if (const auto* pane = std::any_cast<QPointer<ProjectPane>>(&parameter))
            _pane = *pane;
    if (!_pane)
        return;
    _project = _pane->MyProject();
    if (const char* id = shareTextId(_project->Access()))
        _share->setPlaceholderText(Texts::Get(id));
    _originalAccess = _project->Access();
    // An absent description shows as empty here; OnNavigatingFrom asks the project itself to tell
    // absent from empty.
    _originalDesc = QString::fromStdString(_project->Desc().value_or(""));
    _originalName = QString::fromStdString(_project->Name().value_or(""));
    selectShare(_originalAccess);
    _name->setText(_originalName);
    _description->setPlainText(_originalDesc);
    // Undoes the locks that an earlier visit may have set below.
    for (QWidget* field :
         {static_cast<QWidget*>(_name), static_cast<QWidget*>(_description), static_cast<QWidget*>(_share)})
        field->setEnabled(true);
    _apply->show();

    // Who owns the project decides what is open. Saving the user's own project as new turns Read
    // into None but keeps Write. For another user's project that is not saved as new, Read locks
    // everything and hides Apply, while Write locks just the share level. Without an owner nothing
    // is locked.
    const bool saveAs = !_pane->isChangeProjectProperty();
    if (_project->Owner()) {
        if (SaveChecks::IsOwnedBy(_project->Owner(), QVKServiceEx::SignedInUser())) {
            if (saveAs && _project->Access() == models::Shared::Read)
                selectShare(models::Shared::None);
        } else if (saveAs) {
            // A copy of another user's project starts unshared.
            selectShare(models::Shared::None);
        } else if (_project->Access() == models::Shared::Read) {
            _name->setEnabled(false);
            _description->setEnabled(false);
            _share->setEnabled(false);
            _apply->hide();
        } else if (_project->Access() == models::Shared::Write) {
            _share->setEnabled(false);
        }
    }
    // Nothing clears the flag on leaving, so a flag left from an earlier Apply would make Back
    // write the edits.
    ApplyFlg = false;
}

QCoro::Task<> ProjectInfoPage::Button_Apply_Click()
{
    // Trimming serves this test only: a name of blanks is refused, but " Plan " is stored with its
    // blanks.
    if (EditName().trimmed().isEmpty()) {
        co_await MsgDialog::SimpleDialog(this, QStringLiteral("ProjectInfoPage__SaveAsFailedMessage"));
        co_return;
    }
    // Must be set before going back, since OnNavigatingFrom chooses by it.
    ApplyFlg = true;
    if (Frame* frame = OwnerFrame())
        frame->GoBack();
}

void ProjectInfoPage::Button_Back_Click()
{
    Frame* frame = OwnerFrame();
    if (!frame || !frame->CanGoBack())
        return;
    // The pane has been destroyed while the page was open, so the projects page is opened anew
    // with the project rather than returned to.
    if (_project && !_pane)
        frame->Navigate<ProjectsPage>(_project);
    else
        frame->GoBack();
}

void ProjectInfoPage::OnNavigatingFrom(NavigationMode, const std::any&)
{
    // No project was ever loaded, so there is nothing to write.
    if (!_project)
        return;
    // Only Apply leads back with the edits; every other way out leaves the project as it was.
    if (ApplyFlg) {
        _project->SetAccess(_editAccess);
        _project->SetName(EditName().toStdString());
        // An absent description that was not typed into stays absent, so that the project does not count as changed.
        if (EditDesc() != _originalDesc || _project->Desc())
            _project->SetDesc(EditDesc().toStdString());
    } else {
        _project->SetAccess(_originalAccess);
        _project->SetName(_originalName.toStdString());
    }
}

} // namespace quorvik::app
