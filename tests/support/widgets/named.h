#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace quorvik::testing {

/// The one widget of type W called `name` among the children of `root` (a widget, a pointer to one or a smart
/// pointer). A test reaches a dialog's parts as a user does, by what they are, never by its members; none or two
/// alike fail the test.
template <class W, class Root>
W* Named(const Root& root, const char* name)
{
    const QObject* object = nullptr;
    if constexpr (std::is_convertible_v<const Root&, const QObject*>)
        object = root;
    else if constexpr (std::is_base_of_v<QObject, Root>)
        object = &root;
    else
        object = &*root;
    const auto found = object->template findChildren<W*>(QString::fromUtf8(name));
    if (found.size() != 1)
        throw std::logic_error(std::to_string(found.size()) + " widgets called " + name + " of the wanted kind");
    return found.front();
}

} // namespace quorvik::testing
