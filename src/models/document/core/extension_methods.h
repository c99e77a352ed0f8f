#pragma once

#include "models/document/core/extended_values.h"

namespace quorvik::models {

class InOut;

namespace ExtensionMethods {

/// The id that a process, station, port or node has with the given number: "Flow:2", "Hall:3", "Hall:3:1", "Hall::5".
/// Absent without a number, for an element that lacks its owner and for any other object.
OptionalText GetId(const DocumentObject& element, std::optional<int> index);

/// This application's entry of the values, made when it is missing.
Json& GetValue(ExtendedValues& values);

/// The name of this application's entry in all extended values, unless set otherwise. Stored files key their view
/// settings by it.
constexpr const char* DEFAULT_FRIENDLY_NAME = "asm1.4";

/// The name of this application's entry in all extended values.
std::string FriendlyName();
void SetFriendlyName(std::string name);

/// The value, trimmed. A blank one raises a MissingArgumentError with `parameterName`.
std::string ValidateNotNullorWhiteSpace(const OptionalText& value, const std::string& parameterName);

/// The lines followed by `line`.
List<WeakRef<InOut>> Add(List<WeakRef<InOut>> source, InOut& line);

/// The lines without any occurrence of `line`.
List<WeakRef<InOut>> Remove(OptionalArray<WeakRef<InOut>> source, const InOut& line);

} // namespace ExtensionMethods

} // namespace quorvik::models
