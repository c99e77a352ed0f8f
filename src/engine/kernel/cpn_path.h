/*
 * Keeps pointers to places in the order they were added, without owning them; an index has to lie
 * between 0 and Count() - 1.
 */
#pragma once

#include "base/list.h"
#include "engine/kernel/kernel_fwd.h"

namespace quorvik::engine {

/// A sequence of places.
class CpnPath
{
public:
    void Add(Ptr<CpnPlace> place) { _path.push_back(place); }
    int Count() const { return _path.Count(); }
    Ptr<CpnPlace>& operator[](int index) { return _path[index]; }
    Ptr<CpnPlace> operator[](int index) const { return _path[index]; }

private:
    List<Ptr<CpnPlace>> _path;
};

} // namespace quorvik::engine
