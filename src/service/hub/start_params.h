#pragma once

#include "service/hub/core_control.h"

#include <string>
#include <string_view>
#include <variant>

namespace quorvel::service {

/// Why a start body was refused: the reader's message, naming the fault and
/// its line and column.
struct DecodeError {
    std::string message;
};

/// Decodes a start body: exactly one JSON value (whitespace may follow) that is
/// either an object with the string members "path" and "arg" (other members
/// ignored, a member given twice refused) or an array of exactly two strings,
/// path first.
[[nodiscard]] std::variant<StartParams, DecodeError> decodeStartParams(std::string_view body);

/// Whether a Content-Type value names JSON: printable ASCII and tabs only, a
/// media type "application/json" in any letter case, parameters allowed.
[[nodiscard]] bool isJsonContentType(std::string_view value);

} // namespace quorvel::service
