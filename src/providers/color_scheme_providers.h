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

    static constexpr std::array<std::string_view, 4> kFieldNames{"dark", "seed", "variant", "roles"};
    [[nodiscard]] auto fields() const { return std::tie(dark, seed, variant, roles); }
    bool operator==(const ColorScheme &o) const { return models::valueEquals(fields(), o.fields()); }
    [[nodiscard]] QString toString() const { return models::recordText("ColorScheme", kFieldNames, fields()); }
};

/// Which scheme: for a brightness, an optional colour, and whether the
/// configured primary colour is passed over (a preview of another choice).
struct ColorSchemeArg {
    models::Brightness brightness = models::Brightness::light;
    std::optional<qint64> color;
    bool ignoreConfig = false;

    static constexpr std::array<std::string_view, 3> kFieldNames{"brightness", "color", "ignoreConfig"};
    [[nodiscard]] auto fields() const { return std::tie(brightness, color, ignoreConfig); }
    bool operator==(const ColorSchemeArg &) const = default;
    friend size_t qHash(const ColorSchemeArg &a, size_t seed = 0)
    {
        return qHashMulti(seed, int(a.brightness), a.color.value_or(-1), a.ignoreConfig);
    }
    [[nodiscard]] QString toString() const { return models::recordText("ColorSchemeArg", kFieldNames, fields()); }
};

/// The system's colour when the user chose none: the primary colour of the
/// system palette, or its accent colour. Read once at start-up, so the
/// application seeds it with an override; 0xFF2F8AF7 when the system gives none.
inline const st::Computed<qint64> systemSeedColorProvider{"systemSeedColorProvider", Lifetime::KeepAlive,
                                                          [](st::Ref &) { return qint64(0xFF2F8AF7); }};

[[nodiscard]] ColorScheme generateColorScheme(qint64 seed, models::DynamicSchemeVariant variant, bool dark);
[[nodiscard]] ColorScheme genColorScheme(st::Ref &ref, const ColorSchemeArg &arg);

inline const st::ComputedFamily<ColorScheme, ColorSchemeArg> genColorSchemeProvider{
    "genColorSchemeProvider", Lifetime::AutoDispose, genColorScheme};

} // namespace quorvel::providers
