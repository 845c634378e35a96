#pragma once

#include <string>
#include <string_view>

namespace quorvel::core {

/// MD5 of the UTF-8 bytes of `text`, as 32 lower-case hexadecimal digits. Used
/// as a change key and a file name, never for security.
[[nodiscard]] std::string toMd5(std::string_view text);

}  // namespace quorvel::core
