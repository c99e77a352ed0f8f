/*
 * Swaps pages in a stacked widget and keeps two stacks of entries for going back and forward. Each
 * move goes through `navigate`, which tells the old page, finds or makes the new one, files the
 * current entry on a stack and then tells the new page. An entry stores how to make its page, so a
 * page that was deleted can be built again.
 */
#include "app/shell/frame.h"

namespace quorvik::app {

void Page::OnNavigatedTo(NavigationMode, const std::any&) {}

void Page::OnNavigatingFrom(NavigationMode, const std::any&) {}

void Page::OnNavigatedFrom() {}

Frame* Page::OwnerFrame() const
{
    for (QObject* parent = this->parent(); parent; parent = parent->parent())
        if (auto* frame = qobject_cast<Frame*>(parent))
            return frame;
    return nullptr;
}

Frame::Frame(QWidget* parent) : QStackedWidget(parent) {}

void Frame::GoBack()
{
    if (_back.empty())
        return;
    // The entry must leave its stack first; `navigate` files the current one on the opposite
    // stack.
    Entry entry = std::move(_back.back());
    _back.pop_back();
    navigate(std::move(entry), NavigationMode::Back);
}

void Frame::GoForward()
{
    if (_forward.empty())
        return;
    Entry entry = std::move(_forward.back());
    _forward.pop_back();
    navigate(std::move(entry), NavigationMode::Forward);
}

void Frame::ClearHistory()
{
    _back.clear();
    _forward.clear();
}

void Frame::navigate(Entry entry, NavigationMode mode)
{
    QPointer<Page> left = _page;
    if (left)
        left->OnNavigatingFrom(mode, entry.parameter);

    Page* page = nullptr;
    if (const auto kept = _kept.find(entry.type); kept != _kept.end() && kept->second)
        page = kept->second;
    else {
        page = entry.make();
        addWidget(page);
        if (page->KeepAlive())
            _kept[entry.type] = page;
    }

    if (_current.type) {
        if (mode == NavigationMode::Back)
            _forward.push_back(std::move(_current));
        else {
            _back.push_back(std::move(_current));
            if (mode == NavigationMode::New)
                _forward.clear();
        }
    }
    _current = std::move(entry);
    _page = page;
    setCurrentWidget(page);

    // A kept page can follow itself with a new parameter; it is then neither told that it was left
    // nor deleted.
    if (left && left != page) {
        left->OnNavigatedFrom();
        if (!left->KeepAlive()) {
            removeWidget(left);
            left->deleteLater();
        }
    }
    page->OnNavigatedTo(mode, _current.parameter);
    emit Navigated(page);
}

} // namespace quorvik::app
