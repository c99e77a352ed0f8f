#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "engine/elements/production/bom/part.h"

#include <initializer_list>
#include <utility>

namespace quorvik::engine {

using PartList = List<Ref<Part>>;

/// The created, input or output parts of a process: a fixed sequence that is cheap to copy and safe to keep.
///
/// It may be absent, which a few rules tell from empty; an absent array reads as an empty one. Copies share the parts.
class PartArray
{
public:
    /// The absent array.
    PartArray() = default;
    PartArray(PartList parts) : _parts(MakeRef<PartList>(std::move(parts))) {}
    PartArray(std::initializer_list<Ref<Part>> parts) : PartArray(PartList(parts)) {}

    static PartArray AbsentIfEmpty(PartList parts) { return parts.empty() ? PartArray() : PartArray(std::move(parts)); }

    bool IsAbsent() const { return !_parts; }
    /// True when absent or without parts.
    bool IsEmpty() const { return Items().empty(); }
    int Count() const { return Items().Count(); }

    const PartList& Items() const { return _parts ? *_parts : NO_PARTS; }
    operator const PartList&() const { return Items(); }
    const Ref<Part>& operator[](int index) const { return Items()[index]; }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }

    /// An array of copies of the parts; absent stays absent.
    PartArray Clone() const
    {
        if (IsAbsent())
            return {};
        PartList copies;
        for (const Ref<Part>& part : *_parts)
            copies.push_back(part->Clone());
        return copies;
    }

private:
    static inline const PartList NO_PARTS;

    Ref<PartList> _parts;
};

/// What the queries that return an array by reference answer for an unknown process.
inline const PartArray ABSENT_PARTS;

} // namespace quorvik::engine
