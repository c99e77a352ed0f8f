/*
 * Gives the id of a way's arc, or an empty symbol.
 */
#include "engine/elements/transport/paths/route.h"

#include "engine/elements/transport/paths/graph_arc.h"

namespace quorvik::engine {

Symbol Route::ArcName() const
{
    return Arc ? Arc->Id() : Symbol();
}

} // namespace quorvik::engine
