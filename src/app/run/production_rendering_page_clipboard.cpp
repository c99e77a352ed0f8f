#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/run/plan_tab_view.h"
#include "app/run/planning_text.h"
#include "app/run/production_rendering_page.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace quorvik::app {

void ProductionRenderingPage::buildClipMenu()
{
    QMenu* menu = _clip->menu();
    menu->clear();
    QAction* copy = menu->addAction(Texts::Get("ActivityDialog__DDButton_OutputClipboard"));
    copy->setObjectName(QStringLiteral("OutputMenu"));
    connect(copy, &QAction::triggered, this, &ProductionRenderingPage::OutputMenu_Click);
    QAction* paste = menu->addAction(Texts::Get("ActivityDialog__DDButton_UpdateClipboard"));
    paste->setObjectName(QStringLiteral("UpdateMenu"));
    connect(paste, &QAction::triggered, this, [this] { Tasks::Spawn(this, UpdateMenu_Click()); });
}

void ProductionRenderingPage::OutputMenu_Click()
{
    List<Ptr<const models::ProductionSchedule>> schedules;
    for (PlanTabView* tab : PlanTabItems())
        if (tab)
            schedules.push_back(tab->Plan().ProjectSchedule);
    Desktop::Current().SetClipboardText(QString::fromStdString(PlanningText::MakeText(schedules, _productItems)));
}

QCoro::Task<> ProductionRenderingPage::UpdateMenu_Click()
{
    const QString text = Desktop::Current().ClipboardText();
    // A clipboard that holds no text leaves the plans alone; an empty text replaces them by none.
    if (text.isNull())
        co_return;
    QPointer<ProductionRenderingPage> self(this);
    auto updating = UpdatePlanning(text);
    if (!co_await Tasks::Guard(self, std::move(updating)))
        co_return;
    if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
        frame->GoBack();
}

QCoro::Task<bool> ProductionRenderingPage::UpdatePlanning(QString text)
{
    if (!_project)
        co_return false;
    const Ref<models::Project> project = _project;
    const std::string planning = text.toStdString();
    QStringList errors;
    for (const PlanningText::LineError& error : PlanningText::Check(*project, planning))
        errors << Texts::Format(Texts::Get("ProductionRenderingPage__DDButton_UpdateClipboard_LineError"),
                                {QString::number(error.Line), Texts::Get(QString::fromStdString(error.ErrorKey)),
                                 QString::fromStdString(error.Offending)});
    QPointer<ProductionRenderingPage> self(this);
    if (!errors.isEmpty()) {
        const QString list = errors.join(QLatin1Char('\n'));
        auto telling =
            MsgDialog::SimpleCopyDialog(this, QStringLiteral("BulkSettingViewer__Dialog_InvalidError"), list, list);
        co_await Tasks::Guard(self, std::move(telling));
        co_return false;
    }
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("BulkSettingViewer__Dialog_UpdateChange"));
    if (co_await Tasks::Guard(self, std::move(asking)) != MsgDialog::Result::Ok)
        co_return false;
    PlanningText::Replace(*project, planning, _planTab->currentIndex());
    co_return true;
}

} // namespace quorvik::app
