#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ptr.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvik::engine {

/// One mark for each arc of a transition, set when the arc may hold tokens.
///
/// Only a transition with more arcs than are looked at one by one has marks, so the words lie out of line: a
/// transition has two of these, and each costs it a pointer.
class ArcMarks
{
public:
    static constexpr int NONE = -1;

    void Reserve(int position)
    {
        if (!_words)
            _words = std::make_unique<std::vector<std::uint64_t>>();
        _words->resize(std::max(_words->size(), wordOf(position) + 1));
    }
    void Set(int position) { (*_words)[wordOf(position)] |= bitOf(position); }
    void Reset(int position) { (*_words)[wordOf(position)] &= ~bitOf(position); }

    /// The first marked position from `start` on, or `NONE`.
    int Next(int start) const
    {
        if (!_words)
            return NONE;
        const std::vector<std::uint64_t>& words = *_words;
        std::uint64_t mask = ~(bitOf(start) - 1);
        for (std::size_t word = wordOf(start); word < words.size(); ++word, mask = ~std::uint64_t{0}) {
            if (const std::uint64_t bits = words[word] & mask)
                return static_cast<int>(word) * WORD_BITS + std::countr_zero(bits);
        }
        return NONE;
    }

private:
    static constexpr int WORD_BITS = 64;

    static std::size_t wordOf(int position) { return static_cast<std::size_t>(position) / WORD_BITS; }
    static std::uint64_t bitOf(int position) { return std::uint64_t{1} << (position % WORD_BITS); }

    std::unique_ptr<std::vector<std::uint64_t>> _words;
};

/// The input or the output arcs of a transition, in the order of their connection.
///
/// A transport joins one transition to every station of the plant, while a firing uses a few of those arcs. So only
/// the first arcs are looked at one by one; the others report when they get a token.
template <class Arc>
class ArcList
{
public:
    const List<Ptr<Arc>>& All() const { return _arcs; }
    /// Makes room for `count` arcs at once, as a copy of a net knows how many it will add.
    void Reserve(int count) { _arcs.reserve(count); }

    void Add(Arc& arc)
    {
        const int position = _arcs.Count();
        _arcs.push_back(arc);
        if (position >= SCANNED_ARCS)
            arc.ReportLoadsTo(_marks, position);
    }

    /// The first arc in order that holds tokens and that `accepts`.
    template <class Predicate>
    Ptr<Arc> FindLoaded(Predicate accepts)
    {
        // The first arcs are read in a row, and found again only after one that `accepts` has seen, which may have
        // changed the list.
        const Ptr<Arc>* arcs = _arcs.data();
        int count = _arcs.Count();
        const int scanned = std::min(count, SCANNED_ARCS);
        for (int position = 0; position < scanned; ++position) {
            if (position >= count) [[unlikely]]
                ThrowIndexError(position, static_cast<std::size_t>(count));
            Arc& arc = *arcs[position];
            if (!arc.HasTarget())
                continue;
            if (accepts(arc))
                return arc;
            arcs = _arcs.data();
            count = _arcs.Count();
        }
        if (_arcs.Count() <= SCANNED_ARCS)
            return nullptr;
        for (int position = _marks.Next(0); position != ArcMarks::NONE; position = _marks.Next(position + 1)) {
            Arc& arc = *_arcs[position];
            if (arc.HasTarget() && accepts(arc))
                return arc;
            if (!arc.HasTarget())
                _marks.Reset(position);
        }
        return nullptr;
    }

    /// Visits the arcs that hold tokens, in order.
    template <class Visitor>
    void ForEachLoaded(Visitor visit)
    {
        FindLoaded([&](Arc& arc) {
            visit(arc);
            return false;
        });
    }

private:
    static constexpr int SCANNED_ARCS = 8;

    List<Ptr<Arc>> _arcs;
    ArcMarks _marks;
};

} // namespace quorvik::engine
