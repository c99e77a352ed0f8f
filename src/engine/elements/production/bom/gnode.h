#pragma once

#include "base/symbol.h"

namespace quorvik::engine {

/// A node of a graph: it has an id and a name, and is told from others by identity.
class Gnode
{
public:
    Gnode(Symbol id, Symbol name) : _id(id), _name(name) {}
    Gnode(const Gnode&) = delete;
    Gnode& operator=(const Gnode&) = delete;

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }

private:
    Symbol _id;
    Symbol _name;
};

} // namespace quorvik::engine
