/*
 * Carries out what a user does to projects in the catalogue: the right-click menu, deletion,
 * export, and import through a file picker or a drop. Menu actions start coroutines that take the
 * selected rows of the current tab's grid at the moment they run. Both import routes check view
 * mode first and then hand each path to `ImportProject`. Waits on dialogs and the service go
 * through `Tasks::Guard` with a pointer to the page, and its `OwnerGone` is passed on. Other
 * failures are stored as text and reported after the try block, since C++ forbids `co_await`
 * inside a catch handler.
 */
#include "app/shell/project_open_page.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/catalogue_grid.h"
#include "app/shell/main_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/replacing_file.h"
#include "app/shell/save_checks.h"

#include <QCoro/QCoroTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

#include <QTabWidget>

#include <chrono>

namespace quorvik::app {

namespace {

/// Tells that an operation on the catalogue failed, in the service's or the system's words when there are any.
QCoro::Task<> tellFailure(QWidget* page, QString messageId, QString failure)
{
    // Callers pass an empty string when an operation failed without giving a reason; the dialog
    // then gets no detail instead of a blank one.
    const std::optional<QString> detail = failure.isEmpty() ? std::nullopt : std::optional(failure);
    auto telling = MsgDialog::SimpleDialog(page, messageId, detail);
    co_await std::move(telling);
}

/// A name from the server may hold separators; a suggested file name must not.
QString fileNameOf(QString name)
{
    // Both separators are replaced on every platform: `a/b\c` becomes `a_b_c`.
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\')})
        name.replace(separator, QLatin1Char('_'));
    return name;
}

} // namespace

// True means the caller must stop, and comes only after the message has been awaited. A missing
// service counts as not being in view mode, so callers still have to check for the service
// themselves.
QCoro::Task<bool> ProjectOpenPage::refusedInViewMode()
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service || !service->IsViewMode())
        co_return false;
    co_await MsgDialog::SimpleDialog(this, QStringLiteral("MainPage__Message_ViewMode"));
    co_return true;
}

void ProjectOpenPage::showProgress(bool busy)
{
    if (MainPage* main = mainPage())
        main->SetIsProcessing(busy);
}

// Takes a screen position and returns the open menu, or null when there is nothing to offer.
QMenu* ProjectOpenPage::ShowRowMenu(CatalogueGrid* grid, QPoint at)
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (service && service->IsViewMode()) {
        // This method must return at once, so the refusal runs as its own task. The page is a
        // parameter, not a capture: a parameter is copied into the coroutine's frame, while
        // captures would die with the temporary lambda at the first suspension.
        Tasks::Spawn(this, [](QPointer<ProjectOpenPage> page) -> QCoro::Task<> {
            auto refusal = page->refusedInViewMode();
            co_await Tasks::Guard(page, std::move(refusal));
        }(this));
        return nullptr;
    }
    const QModelIndex index = grid->View()->indexAt(grid->View()->viewport()->mapFromGlobal(at));
    // Only in the share grid does a right-click on empty space drop the selection; other grids
    // keep theirs.
    if (grid == _shareGrid && !index.isValid())
        grid->View()->clearSelection();
    if (!index.isValid())
        return nullptr;
    // A right-click on a selected row keeps the selection, so that several rows can be exported or deleted.
    if (!grid->View()->selectionModel()->isRowSelected(index.row(), {}))
        grid->View()->selectRow(index.row());
    grid->View()->setCurrentIndex(index);
    // A project the service already has loaded gets no menu. Only the clicked row is tested here,
    // so deletion tests each selected row again.
    const ExtProjectInfo* row = grid->RowAt(index.row());
    if (!row || (service && service->ExistLoadProject(row->Id())))
        return nullptr;

    // `popup` returns while the menu is still open, so the menu lives on the heap and deletes
    // itself on closing. The returned pointer is good only until then.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* open = menu->addAction(Texts::Get("ProjectOpenPage__RightTapped_Open"));
    open->setObjectName(QStringLiteral("RightTapped_Open"));
    connect(open, &QAction::triggered, this, [this] { SelectProject(GetSelectTabType()); });
    const auto& info = *row->ProjectInfo();
    // Only its owner may delete a project, however it is shared: the service refuses anyone else.
    if (SaveChecks::IsOwnedBy(info.Owner, QVKServiceEx::SignedInUser())) {
        QAction* remove = menu->addAction(Texts::Get("ProjectOpenPage__RightTapped_Delete"));
        remove->setObjectName(QStringLiteral("RightTapped_Delete"));
        connect(remove, &QAction::triggered, this, [this] { Tasks::Spawn(this, Button_Delete_Click()); });
    }
    // Export is offered whoever owns the project.
    QAction* exportRows = menu->addAction(Texts::Get("ProjectOpenPage__RightTapped_Export"));
    exportRows->setObjectName(QStringLiteral("RightTapped_Export"));
    connect(exportRows, &QAction::triggered, this, [this] { Tasks::Spawn(this, Button_Export_Click()); });
    menu->popup(at);
    return menu;
}

// Deletes the selected rows one after another and stops at the first that fails. With three rows
// of which the second fails, the first stays deleted and the third is not tried.
QCoro::Task<> ProjectOpenPage::Button_Delete_Click()
{
    QPointer<ProjectOpenPage> self(this);
    CatalogueGrid* grid = gridOf(GetSelectTabType());
    if (!grid)
        co_return;
    // The rows are copied before the question is asked, so a selection changed during a later wait
    // does not alter what gets deleted.
    const std::vector<ExtProjectInfo> rows = grid->SelectedRows();
    if (rows.empty())
        co_return;
    auto confirmation =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ProjectOpenPage__ProjectDeleteConfirmMessage"));
    const auto answer = co_await Tasks::Guard(self, std::move(confirmation));
    if (answer != MsgDialog::Result::Ok)
        co_return;
    for (const ExtProjectInfo& row : rows) {
        // Looked up anew for each row, because the service may have gone during the previous row's
        // wait.
        QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
        if (!service)
            co_return;
        if (service->ExistLoadProject(row.Id())) {
            auto activeFailureNote =
                MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__ActiveProjectFailedMessage"));
            co_await Tasks::Guard(self, std::move(activeFailureNote));
            co_return;
        }
        // Empty optional means success; an empty string inside it is still a failure, only one
        // without words, and ends the loop too.
        std::optional<QString> failure;
        try {
            auto deletion = service->DeleteProject(row.ProjectInfo());
            if (!co_await Tasks::Guard(self, std::move(deletion)))
                failure = QVKServiceEx::LastFailureText().value_or(QString());
        } catch (const OwnerGone&) {
            // Must come before the general handler, so that a vanished page ends the coroutine
            // instead of being reported in a dialog on that page.
            throw;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure) {
            auto deleteFailureNote = tellFailure(this, QStringLiteral("ProjectsPage__DeleteFailedMessage"), *failure);
            co_await Tasks::Guard(self, std::move(deleteFailureNote));
            co_return;
        }
        // The row leaves the grid only after the service has reported success, so a project that
        // could not be deleted stays listed.
        grid->Model()->RemoveRow(row.Id());
        grid->Extract();
    }
}

// Writes all selected projects into one file.
QCoro::Task<> ProjectOpenPage::Button_Export_Click()
{
    QPointer<ProjectOpenPage> self(this);
    CatalogueGrid* grid = gridOf(GetSelectTabType());
    if (!grid)
        co_return;
    const std::vector<ExtProjectInfo> rows = grid->SelectedRows();
    if (rows.empty())
        co_return;
    const QString extension = QString::fromLatin1(FileExtension_Projects);
    FilePick pick;
    pick.filters = QStringList{ExportedFilesFilter(extension)};
    // One project lends the file its own name; three give `exported_3_projects` plus the
    // extension.
    pick.suggestedName = rows.size() == 1 ? fileNameOf(rows.front().Name()) + extension
                                          : QStringLiteral("exported_%1_projects%2").arg(rows.size()).arg(extension);
    service::ProjectInfoList records;
    for (const ExtProjectInfo& row : rows)
        records.push_back(row.ProjectInfo());
    auto pickFile = Desktop::Current().PickFileToSave(this, pick);
    const QString file = co_await Tasks::Guard(self, std::move(pickFile));
    // Fetched after the picker closes, since the picker may stay open for long. An empty path ends
    // the export quietly.
    QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
    if (file.isEmpty() || !service)
        co_return;

    showProgress(true);
    // Gives the event loop 100 ms to paint the busy state before the work below, whose reading and
    // writing of the file block this thread.
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(100));
    co_await Tasks::Guard(self, std::move(pause));
    std::optional<QString> failure;
    try {
        auto exporting = service->Export(records);
        std::unique_ptr<QIODevice> stream = co_await Tasks::Guard(self, std::move(exporting));
        if (!stream)
            failure = QVKServiceEx::LastFailureText().value_or(QString());
        else {
            // The old file is replaced only by a complete export that the system keeps; what an export cut off
            // earlier left beside it goes first.
            const QFileInfo place(file);
            ReplacingFile::RemoveLeftovers(place.absolutePath(), place.fileName());
            ReplacingFile target(file);
            const QByteArray bytes = stream->readAll();
            // Each step returns a reason on failure and runs only if the one before gave none, so
            // `PutInPlace` is not reached after a failed open or write.
            std::optional<QString> reason = target.Open();
            if (!reason)
                reason = target.Write(bytes.constData(), bytes.size());
            if (!reason)
                reason = target.PutInPlace();
            if (reason)
                failure = target.Place() + QStringLiteral(": ") + *reason;
        }
    } catch (const OwnerGone&) {
        throw;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        auto exportFailureNote = tellFailure(this, QStringLiteral("ProjectsPage__ExportFailedMessage"), *failure);
        co_await Tasks::Guard(self, std::move(exportFailureNote));
    }
    // Reached after success and after a reported failure alike, because the handler above turns
    // errors into text.
    showProgress(false);
}

QCoro::Task<> ProjectOpenPage::Button_Import_Click()
{
    QPointer<ProjectOpenPage> self(this);
    auto refusal = refusedInViewMode();
    if (co_await Tasks::Guard(self, std::move(refusal)))
        co_return;
    FilePick pick;
    pick.filters = QStringList{ExportedFilesFilter(QLatin1String(FileExtension_Projects))};
    auto pickFile = Desktop::Current().PickFileToOpen(this, pick);
    const QString file = co_await Tasks::Guard(self, std::move(pickFile));
    if (!file.isEmpty())
        Tasks::Spawn(this, ImportProject(file));
}

// Callers must have ruled out view mode already; it is not checked here. The path is taken by
// value because the task outlives the caller's string.
QCoro::Task<> ProjectOpenPage::ImportProject(QString file)
{
    QPointer<ProjectOpenPage> self(this);
    QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
    if (!service)
        co_return;
    std::optional<QString> failure;
    try {
        // Only a file is read: a pipe would keep the window waiting for a writer, with every tab's work in it.
        if (!QFileInfo(file).isFile())
            throw Error((file + QStringLiteral(": ") + Texts::Get("ProjectOpenPage__NotAFileDetail")).toStdString());
        // Lives in the coroutine's frame, so it stays open while the service reads from it across
        // the wait, and closes before any failure is shown.
        QFile stream(file);
        if (!stream.open(QIODevice::ReadOnly))
            throw Error(stream.errorString().toStdString());
        auto importing = service->Import(stream);
        const std::optional<service::ProjectInfoList> imported = co_await Tasks::Guard(self, std::move(importing));
        // An empty list counts as a failure, just like no list.
        if (!imported || imported->empty())
            failure = QVKServiceEx::LastFailureText().value_or(QString());
    } catch (const OwnerGone&) {
        throw;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        auto importFailureNote = tellFailure(this, QStringLiteral("ProjectsPage__ImportFailedMessage"), *failure);
        co_await Tasks::Guard(self, std::move(importFailureNote));
    }
}

// Any drag with URLs is accepted; which files qualify is decided on the drop. The copy action
// tells the source to keep its files.
void ProjectOpenPage::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void ProjectOpenPage::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The URLs are passed by value, since the event and its data are gone once this handler
    // returns, while the task may still be waiting.
    Tasks::Spawn(this, DropFiles(event->mimeData()->urls()));
}

QCoro::Task<> ProjectOpenPage::DropFiles(QList<QUrl> urls)
{
    QPointer<ProjectOpenPage> self(this);
    auto refusal = refusedInViewMode();
    if (co_await Tasks::Guard(self, std::move(refusal)))
        co_return;
    // View mode is refused once for the whole drop, then each file is imported by its own task, so
    // one that fails does not hold back the rest.
    for (const QUrl& url : urls) {
        // A URL that is not a local file yields an empty path, fails `isFile` and is skipped
        // without a message, as are folders.
        const QFileInfo file(url.toLocalFile());
        // The extension exactly, as the server names its export files.
        if (file.isFile() && file.fileName().endsWith(QLatin1String(FileExtension_Projects), Qt::CaseSensitive))
            Tasks::Spawn(this, ImportProject(file.filePath()));
    }
}

} // namespace quorvik::app
