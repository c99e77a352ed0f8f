/*
 * Names an arc and keeps its destination as a link whose text form is the target's Gid.
 */
#include "models/document/layouts/path_point.h"

namespace quorvik::models {

Arc::Arc(const OptionalText& name)
{
    SetName(name);
}

void Arc::SetDestination(Ptr<DocumentObject> destination)
{
    _destination.SetIfOfKind(destination);
}

OptionalText Arc::DestValue() const
{
    return _destination.Value(&PathPoint::Gid);
}

} // namespace quorvik::models
