/*
 * Keeps the pane's record of its dialogs and turns it into what is shown, in which stacking order
 * and with which keyboard focus. HostDialog and HostNumbered file a dialog under its key and pass
 * it to host(), which adds it to _hosted, hidden. The two maps serve for lookup, while kind and
 * z-index live in _hosted, so ShowHosted and SetAddZIndex ignore a widget that was not hosted
 * first. Changes to a z-index or the filter end in restack(), which applies them to the widgets.
 */
#include "app/shell/project_pane.h"

#include "app/controls/dialog_floating_content.h"

#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace quorvik::app {

// How the pane hosts its floating dialogs: by name or by number, stacked by one counter, with the filter under the
// modal ones, and a press on a floating dialog bringing it to the front.

namespace {

/// Gives the keyboard to the first control of the dialog that Tab stops at, its content's before its frame's.
void focusFirstTabStop(QWidget& dialog)
{
    auto* frame = qobject_cast<DialogFloatingContent*>(&dialog);
    for (QWidget* inside : {frame ? frame->Content() : nullptr, &dialog}) {
        if (!inside)
            continue;
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // its start, and widgets outside the dialog are passed over. If no control qualifies, the
        // focus stays where it was.
        for (QWidget* widget = inside->nextInFocusChain(); widget != inside; widget = widget->nextInFocusChain())
            if (inside->isAncestorOf(widget) && widget->isVisibleTo(inside) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                widget->setFocus(Qt::TabFocusReason);
                return;
            }
    }
}

} // namespace

ProjectPane::HostedDialog* ProjectPane::find(QWidget* dialog)
{
    const auto found = std::find_if(_hosted.begin(), _hosted.end(),
                                    [&](const HostedDialog& hosted) { return hosted.dialog == dialog; });
    return found == _hosted.end() ? nullptr : &*found;
}

const ProjectPane::HostedDialog* ProjectPane::find(QWidget* dialog) const
{
    return const_cast<ProjectPane*>(this)->find(dialog);
}

void ProjectPane::host(QWidget* dialog, DialogKind kind)
{
    // Entries whose dialog has been deleted are dropped here, not at the deletion, so code that
    // walks _hosted must expect null dialogs.
    std::erase_if(_hosted, [](const HostedDialog& hosted) { return !hosted.dialog; });
    dialog->setParent(this);
    dialog->hide();
    HostedDialog hosted{dialog, kind, kind == DialogKind::ModalOnTop ? FIXED_MODAL_Z_INDEX : 0, ++_hostedCount};
    _hosted.push_back(hosted);
    restack();
}

void ProjectPane::HostDialog(QWidget* dialog, const QString& name, DialogKind kind)
{
    dialog->setObjectName(name);
    _named[name] = dialog;
    host(dialog, kind);
}

QWidget* ProjectPane::Hosted(const QString& name) const
{
    const auto found = _named.find(name);
    return found == _named.end() ? nullptr : found->second.data();
}

// Frees the name at once but leaves the deletion to the event loop, so a dialog can be removed
// from its own handler and a successor hosted under the same name straight away.
void ProjectPane::RemoveHosted(const QString& name)
{
    const auto found = _named.find(name);
    if (found == _named.end())
        return;
    if (QWidget* dialog = found->second) {
        dialog->hide();
        dialog->deleteLater();
    }
    _named.erase(found);
}

void ProjectPane::HostNumbered(const QString& name, int number, QWidget* dialog)
{
    dialog->setObjectName(name);
    _numbered[name][number] = dialog;
    host(dialog, DialogKind::Floating);
}

QWidget* ProjectPane::Numbered(const QString& name, int number) const
{
    const auto kind = _numbered.find(name);
    if (kind == _numbered.end())
        return nullptr;
    const auto found = kind->second.find(number);
    return found == kind->second.end() ? nullptr : found->second.data();
}

// Returns a copy, so a caller can remove dialogs while looping over it; an entry is null if its
// dialog was deleted elsewhere.
std::map<int, QPointer<QWidget>> ProjectPane::NumberedDialogs(const QString& name) const
{
    const auto kind = _numbered.find(name);
    return kind == _numbered.end() ? std::map<int, QPointer<QWidget>>() : kind->second;
}

void ProjectPane::RemoveNumbered(const QString& name, int number)
{
    const auto kind = _numbered.find(name);
    if (kind == _numbered.end())
        return;
    if (const auto found = kind->second.find(number); found != kind->second.end()) {
        if (QWidget* dialog = found->second) {
            dialog->hide();
            dialog->deleteLater();
        }
        kind->second.erase(found);
    }
}

void ProjectPane::SetAddZIndex(QWidget* dialog)
{
    if (HostedDialog* hosted = find(dialog)) {
        hosted->zIndex = ++_tmpZindex;
        restack();
    }
}

// Skips a dialog that already holds the latest number: with the counter at 7, one at 7 stays and
// one at 5 becomes 8.
void ProjectPane::SetAddZIndex_MaxZIndexCheck(QWidget* dialog)
{
    if (ZIndex(dialog) != _tmpZindex)
        SetAddZIndex(dialog);
}

int ProjectPane::ZIndex(QWidget* dialog) const
{
    const HostedDialog* hosted = find(dialog);
    return hosted ? hosted->zIndex : 0;
}

// Raises the filter first and then the dialogs from lowest to highest, so each lands above the one
// before. Equal z-indexes go by hosting order: dialogs 1, 2 and 3 with z-indexes 4, 0 and 0 are
// raised as 2, 3, 1, which leaves 1 on top.
void ProjectPane::restack()
{
    std::vector<HostedDialog> order;
    for (const HostedDialog& hosted : _hosted)
        if (hosted.dialog)
            order.push_back(hosted);
    std::stable_sort(order.begin(), order.end(), [](const HostedDialog& a, const HostedDialog& b) {
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.order < b.order;
    });
    _filter->raise();
    for (const HostedDialog& hosted : order)
        hosted.dialog->raise();
}

void ProjectPane::ShowModalFilter(bool visible)
{
    _filter->setGeometry(rect());
    _filter->setVisible(visible);
    restack();
}

void ProjectPane::ShowHosted(QWidget* dialog, bool visible, bool raise)
{
    const HostedDialog* hosted = find(dialog);
    if (!hosted)
        return;
    const bool modal = hosted->kind != DialogKind::Floating;
    if (!visible) {
        if (modal)
            ShowModalFilter(false);
        dialog->hide();
        return;
    }
    if (modal)
        ShowModalFilter(true);
    dialog->show();
    // Modal dialogs keep the z-index they have; a fresh number would take a ModalOnTop one off its
    // fixed level.
    if (raise && !modal)
        SetAddZIndex(dialog);
    else
        restack();
    // The filter keeps the pointer from what lies below a modal dialog; the keyboard goes into the dialog as well.
    if (modal && !dialog->isAncestorOf(window()->focusWidget()))
        focusFirstTabStop(*dialog);
}

void ProjectPane::hideIfHosted(const QString& name)
{
    if (QWidget* dialog = Hosted(name))
        dialog->hide();
}

void ProjectPane::CloseMasterDialog()
{
    for (const char* name : {"MyProductMaster", "MyWorkingHourGroupMaster", "MyToolingMaster"})
        hideIfHosted(QString::fromLatin1(name));
}

void ProjectPane::CloseOtherMasterDialog()
{
    for (const char* name : {"MyActivity", "MyProductionProcess", "MyAgentDesigner", "MyWorkingHourGroupSelect",
                             "MyWorkingPosition", "MyAssetsAssignments", "MyMaterialFlow", "MyAssetsSelect",
                             "MyPortAttribute", "MyNodeAttribute", "MyArcAttribute", "MyLayoutAttribute"})
        hideIfHosted(QString::fromLatin1(name));
    // hideIfHosted() does not touch the filter, and the list holds modal dialogs such as
    // MyLayoutAttribute, so the filter is taken down here.
    ShowModalFilter(false);
}

bool ProjectPane::eventFilter(QObject* watched, QEvent* event)
{
    trackDragKey(*event);
    if (watched == _filter && event->type() == QEvent::MouseButtonPress)
        filterPressed(*static_cast<QMouseEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A press anywhere on a floating dialog brings it to the front.
        for (auto* widget = static_cast<QWidget*>(watched); widget && widget != this; widget = widget->parentWidget()) {
            // Climbs to the pane's direct child, the level at which dialogs are hosted; a press
            // outside the pane runs out of parents and raises nothing.
            if (widget->parentWidget() != this)
                continue;
            if (const HostedDialog* hosted = find(widget); hosted && hosted->kind == DialogKind::Floating)
                SetAddZIndex_MaxZIndexCheck(widget);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvik::app
