// Readers of the stored settings. Most of the settings are read strictly (a
// wrong JSON type, an unknown enum name or a missing required key makes the
// whole read fail with ReadError); the application settings, the theme, the
// dashboard card list and the TUN, DNS and geo-data parts of the core
// settings are tolerant and fall back to their whole default instead.
//
// The record readers themselves are static members of the records
// (Config::realFromJson, ThemeProps::safeFromJson, ...); this header adds the
// free-standing one.
#pragma once

#include "models/config.h"

namespace quorvel::models {

// Null gives the default card list; an array is read name by name, and the
// first element that is not a known card name (or not a string) gives the
// whole default list. Duplicates stay.
[[nodiscard]] QList<DashboardWidget> dashboardWidgetsSafeFormJson(const Json &value) noexcept;

} // namespace quorvel::models
