#include "app/production/subdialog/dependency_object_extensions.h"

#include "base/errors.h"

#include <vector>

namespace quorvik::app {

QWidgetList DependencyObjectExtensions::Children(const QWidget* obj)
{
    if (obj == nullptr)
        throw ArgumentError("obj");
    QWidgetList children;
    for (QObject* child : obj->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            children.push_back(widget);
    return children;
}

QCoro::Generator<QWidget*> DependencyObjectExtensions::Descendants(const QWidget* obj)
{
    if (obj == nullptr)
        throw ArgumentError("obj");
    // A stack of the children still to visit, kept in reverse so that the first child comes out first; a deep tree
    // costs no depth of calls.
    std::vector<QWidget*> pending;
    const QWidgetList top = Children(obj);
    pending.assign(top.rbegin(), top.rend());
    while (!pending.empty()) {
        QWidget* next = pending.back();
        pending.pop_back();
        co_yield next;
        const QWidgetList below = Children(next);
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
}

} // namespace quorvik::app
