#pragma once

#include "base/list.h"

#include <algorithm>
#include <cstdint>

namespace quorvik::engine {

/// A reader's flags, one for each answer that it keeps: set while what the answer read is known to be as it was.
using ChangeFlags = List<std::uint8_t>;

/// Kept by something that readers rely on: its next change clears the flag of every reader that has relied on it
/// since its last change, and the reader then looks again. Changes cost a test while nobody relies on what changes.
/// A copy is relied on by nobody.
class ChangeWatch
{
public:
    ChangeWatch() = default;
    ChangeWatch(const ChangeWatch& /*source*/) noexcept {}
    ChangeWatch& operator=(const ChangeWatch& /*source*/) noexcept { return *this; }
    ~ChangeWatch() = default;

    /// Has the next change clear flag `slot` of `flags`. The flags outlive the watch or its next change.
    void Add(ChangeFlags& flags, int slot)
    {
        const Reader reader{&flags, slot};
        if (std::find(_readers.data(), _readers.data() + _readers.size(), reader) != _readers.data() + _readers.size())
            return;
        // A reader that relies on many things is told too early rather than kept in a long list.
        if (_readers.Count() == MAX_READERS)
            clearReaders();
        _readers.push_back(reader);
    }

    /// Tells every reader that what it relied on has changed.
    void NoteChange()
    {
        if (!_readers.IsEmpty())
            clearReaders();
    }

private:
    struct Reader
    {
        ChangeFlags* Flags;
        int Slot;
        bool operator==(const Reader&) const = default;
    };
    static constexpr int MAX_READERS = 16;

    void clearReaders()
    {
        for (const Reader& reader : _readers)
            (*reader.Flags)[reader.Slot] = 0;
        _readers.clear();
    }

    List<Reader> _readers;
};

} // namespace quorvik::engine
