#pragma once

#include "base/list.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace quorvik::engine {

/// A reader's flags, one for each answer that it keeps: set while what the answer read is known to be as it was. They
/// count those set, so that a reader whose answers all stand knows it without looking at each.
class ChangeFlags
{
public:
    ChangeFlags() = default;
    ChangeFlags(int count, bool set) : _flags(count, std::uint8_t{set}), _setCount(set ? count : 0) {}
    ChangeFlags(std::initializer_list<bool> flags)
    {
        for (const bool set : flags)
            AddFlag(set);
    }

    int Count() const { return _flags.Count(); }
    int SetCount() const { return _setCount; }
    bool IsSet(int slot) const { return _flags.data()[slot] != 0; }

    void AddFlag(bool set = false)
    {
        _flags.push_back(std::uint8_t{set});
        _setCount += set ? 1 : 0;
    }
    void Set(int slot)
    {
        std::uint8_t& flag = _flags[slot];
        _setCount += flag ? 0 : 1;
        flag = 1;
    }
    void Clear(int slot)
    {
        std::uint8_t& flag = _flags[slot];
        _setCount -= flag ? 1 : 0;
        flag = 0;
    }
    void ClearAll()
    {
        if (_setCount == 0)
            return;
        std::ranges::fill(_flags, std::uint8_t{0});
        _setCount = 0;
    }

    bool operator==(const ChangeFlags& other) const { return _flags == other._flags; }

private:
    List<std::uint8_t> _flags;
    int _setCount = 0;
};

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
        // Most watches have a reader or two, so a plain walk finds one soonest.
        const int count = _readers.Count();
        const Reader* const readers = _readers.data();
        for (int index = 0; index < count; ++index) {
            if (readers[index].Flags == &flags && readers[index].Slot == slot)
                return;
        }
        // A reader that relies on many things is told too early rather than kept in a long list.
        if (count == MAX_READERS) [[unlikely]]
            clearReaders();
        _readers.push_back({&flags, slot});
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
    };
    static constexpr int MAX_READERS = 16;

    void clearReaders()
    {
        for (const Reader& reader : _readers)
            reader.Flags->Clear(reader.Slot);
        _readers.clear();
    }

    List<Reader> _readers;
};

} // namespace quorvik::engine
