#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <any>
#include <functional>
#include <map>
#include <vector>

namespace quorvik::app {

class Frame;

enum class NavigationMode
{
    New,
    Back,
    Forward
};

/// A page of a Frame. It learns when it is shown and left, with the parameter of the navigation.
class Page : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// The frame keeps a page that says so across navigations and shows the same object again.
    virtual bool KeepAlive() const { return false; }
    virtual void OnNavigatedTo(NavigationMode mode, const std::any& parameter);
    /// Before it is left; `parameter` is that of the entry that is shown next.
    virtual void OnNavigatingFrom(NavigationMode mode, const std::any& parameter);
    virtual void OnNavigatedFrom();

    /// The frame that shows the page.
    Frame* OwnerFrame() const;
};

/// Shows one page at a time and remembers where it came from, so that the user can go back.
class Frame : public QStackedWidget
{
    Q_OBJECT

public:
    explicit Frame(QWidget* parent = nullptr);

    /// Shows a page of type P; one that is kept alive is shown again, any other is made anew.
    template <class P, class... Args>
    void Navigate(std::any parameter, Args... args)
    {
        navigate({&P::staticMetaObject, [=] { return new P(args...); }, std::move(parameter)}, NavigationMode::New);
    }
    void GoBack();
    void GoForward();
    bool CanGoBack() const { return !_back.empty(); }
    bool CanGoForward() const { return !_forward.empty(); }
    /// Forgets the pages behind and ahead.
    void ClearHistory();

    Page* Content() const { return _page; }
    template <class P>
    P* ContentAs() const
    {
        return qobject_cast<P*>(_page.data());
    }
    /// The type of the page shown.
    template <class P>
    bool Shows() const
    {
        return _page && _page->metaObject() == &P::staticMetaObject;
    }
    const std::any& CurrentParameter() const { return _current.parameter; }

signals:
    void Navigated(quorvik::app::Page* page);

private:
    struct Entry
    {
        const QMetaObject* type = nullptr;
        std::function<Page*()> make;
        std::any parameter;
    };

    void navigate(Entry entry, NavigationMode mode);

    Entry _current;
    QPointer<Page> _page;
    std::vector<Entry> _back;
    std::vector<Entry> _forward;
    std::map<const QMetaObject*, QPointer<Page>> _kept;
};

} // namespace quorvik::app
