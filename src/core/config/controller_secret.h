#pragma once

#include <QString>

namespace quorvel::core {

/// A fresh random secret for the core's external controller: 32 hexadecimal
/// digits from the system's cryptographic random source. Throws
/// std::runtime_error when that source fails (never a weak fallback).
[[nodiscard]] QString generateControllerSecret();

}  // namespace quorvel::core
