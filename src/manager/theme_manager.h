// The arithmetic of the theme manager: the text scale the whole client uses
// and the top inset it trusts.
#pragma once

#include "models/config.h"

#include <optional>

namespace quorvel::manager {

/// The setting's scale when enabled, else the platform's, clamped to 0.8..1.4.
[[nodiscard]] double effectiveTextScale(const models::TextScale &setting, double platformScale);

/// A top inset above 30 % of the screen height is not believed: 20 instead.
[[nodiscard]] double adjustedTopInset(double topInset, double screenHeight);

} // namespace quorvel::manager
