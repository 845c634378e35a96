// The colour scheme the themes and the colour previews use, generated from a
// seed colour by the Material 3 tonal algorithm.
#pragma once

#include "providers/settings_providers.h"

#include "models/view_state.h"

namespace quorvel::providers {

/// The colour of every scheme role, by role name, as 32-bit ARGB.
struct ColorScheme {
    bool dark = false;
    qint64 seed = 0;
    models::DynamicSchemeVariant variant = models::DynamicSchemeVariant::content;
    models::OrderedMap<QString, qint64> roles;

    static constexpr auto kFields = std::tuple{
        models::field("dark", &ColorScheme::dark),
        models::field("seed", &ColorScheme::seed),
        models::field("variant", &ColorScheme::variant),
        models::field("roles", &ColorScheme::roles),
    };
    QUORVEL_FIELD_RECORD(ColorScheme)
    [[nodiscard]] QString toString() const { return models::recordText(*this); }
};

/// Which scheme: for a brightness, an optional colour, and whether the
/// configured primary colour is passed over (a preview of another choice).
struct ColorSchemeArg {
    models::Brightness brightness = models::Brightness::light;
    std::optional<qint64> color;
    bool ignoreConfig = false;

    static constexpr auto kFields = std::tuple{
        models::field("brightness", &ColorSchemeArg::brightness),
        models::field("color", &ColorSchemeArg::color),
        models::field("ignoreConfig", &ColorSchemeArg::ignoreConfig),
    };
    QUORVEL_FIELD_RECORD(ColorSchemeArg)
    [[nodiscard]] QString toString() const { return models::recordText(*this); }
};

/// The system's colour when the user chose none: the primary colour of the
/// system palette, or its accent colour. Read once at start-up, so the
/// application seeds it with an override; 0xFF2F8AF7 when the system gives none.
extern const st::Computed<qint64> systemSeedColorProvider;

[[nodiscard]] ColorScheme generateColorScheme(qint64 seed, models::DynamicSchemeVariant variant, bool dark);
[[nodiscard]] ColorScheme genColorScheme(st::Ref &ref, const ColorSchemeArg &arg);

extern const st::ComputedFamily<ColorScheme, ColorSchemeArg> genColorSchemeProvider;

} // namespace quorvel::providers
