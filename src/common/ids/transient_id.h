#pragma once

#include <QString>

namespace quorvel::common::Utils {

/// A text unique while the process runs: the microsecond time followed by eight
/// random lower-case letters (core request ids, temporary names, route ids).
[[nodiscard]] QString id();

/// A random version-4 UUID text, 8-4-4-4-12 lower-case hexadecimal digits.
[[nodiscard]] QString uuidV4();

} // namespace quorvel::common::Utils
