#pragma once

#include "app/shell/frame.h"
#include "app/shell/project_pane.h"
#include "base/ref.h"
#include "models/document/project.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvik::app {

class ProjectPane;

/// Edits a project's name, description and share level, on the way to saving it as a new server project or as a
/// change of its properties. The project changes only when Apply leads back to the projects page.
class ProjectInfoPage : public Page
{
    Q_OBJECT

public:
    explicit ProjectInfoPage(QWidget* parent = nullptr);

    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;
    void OnNavigatingFrom(NavigationMode mode, const std::any& parameter) override;

    /// Apply was pressed; the main page reads it once it is back on the projects page.
    static inline bool ApplyFlg = false;

    ProjectPane* MyPane() const { return _pane; }
    models::Shared EditAccess() const { return _editAccess; }
    QString EditName() const;
    QString EditDesc() const;

    QLineEdit* TextBox_Name() const { return _name; }
    QPlainTextEdit* TextBox_Description() const { return _description; }
    QComboBox* CBox_Share() const { return _share; }
    QPushButton* Button_Apply() const { return _apply; }
    QPushButton* Button_Back() const { return _back; }

    QCoro::Task<> Button_Apply_Click();
    void Button_Back_Click();

private:
    void shareSelected(int index);
    void selectShare(models::Shared access);

    QPointer<ProjectPane> _pane;
    Ref<models::Project> _project;
    models::Shared _editAccess = models::Shared::None;
    models::Shared _originalAccess = models::Shared::None;
    QString _originalDesc;
    QString _originalName;
    QLineEdit* _name;
    QPlainTextEdit* _description;
    QComboBox* _share;
    QPushButton* _apply;
    QPushButton* _back;
};

} // namespace quorvik::app
