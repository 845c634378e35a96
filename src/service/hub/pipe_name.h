#pragma once

#include <string_view>

namespace quorvel::service {

/// Whether `arg` of a start request is a core pipe name of the form the client
/// makes, the only argument the helper will pass to the core it starts with
/// administrator rights:
///
///  - Windows: exactly "\\.\pipe\QuorvelCore_" followed by a decimal number from
///    0 to 9999 without leading zeros.
///  - Linux: the client's pipe is a Unix socket in a private per-user folder: an
///    absolute path of at most 107 bytes (the size of sun_path less its NUL)
///    whose last segment is "QuorvelCore_" followed by the same number, whose
///    other segments are non-empty, not "." or "..", and made of letters, digits
///    and "._-" only.
///
/// Anything else (options, spaces, quotes, control characters) is refused, so a
/// caller cannot smuggle extra arguments or flags into the core.
[[nodiscard]] bool isCorePipeName(std::string_view arg);

[[nodiscard]] bool isWindowsCorePipeName(std::string_view arg);
[[nodiscard]] bool isLinuxCorePipeName(std::string_view arg);

} // namespace quorvel::service
