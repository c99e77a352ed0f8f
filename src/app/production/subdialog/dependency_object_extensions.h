#pragma once

#include <QCoro/QCoroGenerator>
#include <QWidget>

namespace quorvik::app {

/// Walks of a widget's tree of child widgets, in the order the children were added.
struct DependencyObjectExtensions
{
    /// The widget's direct child widgets. A missing widget is an argument error.
    static QWidgetList Children(const QWidget* obj);
    /// Every widget below, depth first: each child followed at once by everything below it, then the next child.
    /// Produced while the caller iterates.
    static QCoro::Generator<QWidget*> Descendants(const QWidget* obj);

    /// The descendants that are a T, in the same order.
    template <class T>
    static QCoro::Generator<T*> Descendants(const QWidget* obj)
    {
        for (QWidget* widget : Descendants(obj))
            if (auto* match = qobject_cast<T*>(widget))
                co_yield match;
    }
};

} // namespace quorvik::app
