#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quorvik {

/// The base of every error that Quorvik raises. Its message is fit to be shown to the user.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// An empty pointer or reference was followed.
class NullError : public Error
{
public:
    using Error::Error;
};

/// A position lies outside its list.
class IndexError : public Error
{
public:
    using Error::Error;
};

/// A key is missing from its map.
class KeyError : public Error
{
public:
    using Error::Error;
};

/// An object is not of the class it was taken for.
class CastError : public Error
{
public:
    using Error::Error;
};

/// An operation was given a value it cannot work with.
class ArgumentError : public Error
{
public:
    using Error::Error;
};

/// An operation is not allowed in the object's present state.
class InvalidOperationError : public Error
{
public:
    using Error::Error;
};

/// A text or a file does not have the expected form.
class FormatError : public Error
{
public:
    using Error::Error;
};

/// The user cancelled the work in hand.
class CancelledError : public Error
{
public:
    CancelledError() : Error("The operation was canceled.") {}
};

// Out of line, so that a check costs its caller one comparison and one jump.
[[noreturn, gnu::cold]] void ThrowNullError();
[[noreturn, gnu::cold]] void ThrowIndexError(std::ptrdiff_t index, std::size_t count);
[[noreturn, gnu::cold]] void ThrowCastError();
[[noreturn, gnu::cold]] void ThrowMissingKey();
[[noreturn, gnu::cold]] void ThrowDuplicateKey();

} // namespace quorvik
