/*
 * Throws the errors that checks elsewhere report, with fixed messages except for the index error.
 */
#include "base/errors.h"

#include <fmt/format.h>

namespace quorvik {

void ThrowNullError()
{
    throw NullError("A required object is missing.");
}

// The index is signed, so a negative one is shown as given: "Index -1 is out of range for a list
// of 3 items."
void ThrowIndexError(std::ptrdiff_t index, std::size_t count)
{
    throw IndexError(fmt::format("Index {} is out of range for a list of {} items.", index, count));
}

void ThrowCastError()
{
    throw CastError("An object is not of the expected kind.");
}

void ThrowMissingKey()
{
    throw KeyError("The given key was not present in the table.");
}

void ThrowDuplicateKey()
{
    throw ArgumentError("An item with the same key has already been added.");
}

} // namespace quorvik
