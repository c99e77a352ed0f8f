/*
 * Builds element ids from the name or id of their owner, and holds the friendly name from which
 * ExtendedValues derives its keys. That name is one setting for the whole program, read and
 * written under a lock. The other helpers check text arguments and edit lists of lines, which they
 * take by value and return.
 */
#include "models/document/core/extension_methods.h"

#include "base/text.h"
#include "models/document/core/element_id.h"
#include "models/document/layouts/layout.h"
#include "models/document/processes/production_process.h"

#include <mutex>

namespace quorvik::models {

namespace ExtensionMethods {

namespace {

struct FriendlyNameSetting
{
    std::mutex lock;
    std::string name = DEFAULT_FRIENDLY_NAME;
};

FriendlyNameSetting& friendlyNameSetting()
{
    // Made on the first call, so it is ready even for code that runs during static initialization.
    static FriendlyNameSetting setting;
    return setting;
}

template <class Owner>
OptionalText nameOf(Ptr<Owner> owner)
{
    return owner ? owner->Name() : std::nullopt;
}

OptionalText idPrefix(Ptr<const DocumentObject> element)
{
    if (const auto process = element.As<const Process>())
        return nameOf(process->Parent());
    // The extra colon sets nodes apart: owner "A" and index 3 give "A::3" for a node but "A:3" for
    // a process. A node has a prefix even without an owner, so its id is then "::3".
    if (const auto node = element.As<const Node>())
        return OrEmpty(nameOf(node->Parent())) + ':';
    // Ports build on the id of their parent, not its name, so that id must be present for the port
    // to have one.
    if (const auto port = element.As<const Port>())
        return port->Parent() ? port->Parent()->Id() : std::nullopt;
    if (const auto station = element.As<const Station>())
        return nameOf(station->Parent());
    return std::nullopt;
}

} // namespace

OptionalText GetId(const DocumentObject& element, std::optional<int> index)
{
    return index ? ElementId(idPrefix(element), index.value()) : std::nullopt;
}

Json& GetValue(ExtendedValues& values)
{
    return values.Own();
}

std::string FriendlyName()
{
    const std::scoped_lock guard(friendlyNameSetting().lock);
    // The copy is made while the lock is still held; a reference would escape it.
    return friendlyNameSetting().name;
}

void SetFriendlyName(std::string name)
{
    const std::scoped_lock guard(friendlyNameSetting().lock);
    friendlyNameSetting().name = std::move(name);
}

std::string ValidateNotNullorWhiteSpace(const OptionalText& value, const std::string& parameterName)
{
    if (IsAbsentOrBlank(value))
        throw MissingArgumentError(parameterName);
    // Callers should keep the result, not their argument: " A " comes back as "A".
    return std::string(Trim(value.value()));
}

List<WeakRef<InOut>> Add(List<WeakRef<InOut>> source, InOut& line)
{
    // Only the returned list has the new line; a caller that passed a copy must store the result.
    source.push_back(Share<InOut>(line));
    return source;
}

List<WeakRef<InOut>> Remove(OptionalArray<WeakRef<InOut>> source, const InOut& line)
{
    // An absent list is an error, while an empty one simply comes back empty.
    if (!source)
        throw ArgumentError("source");
    // Lines are matched by address, and every reference to this one goes.
    source.value().RemoveIf([&](const WeakRef<InOut>& other) { return other.Get() == &line; });
    return std::move(source).value();
}

} // namespace ExtensionMethods

} // namespace quorvik::models
