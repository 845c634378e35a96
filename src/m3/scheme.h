#pragma once
// The Material 3 dynamic colour scheme (2021 colour roles, standard contrast): tonal
// palettes derived from a seed colour by one of nine variants, and each role's tone
// solved against its background and its paired role. Plain C++, no Qt.

#include "m3/hct.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::m3 {

/// Same order as the settings' `DynamicSchemeVariant`.
enum class Variant { tonalSpot, fidelity, monochrome, neutral, vibrant, expressive, content, rainbow, fruitSalad };

[[nodiscard]] std::optional<Variant> variantFromName(std::string_view name);
[[nodiscard]] std::string_view variantName(Variant variant);

/// Every tone of one hue and chroma.
class TonalPalette {
public:
    TonalPalette() = default;
    [[nodiscard]] static TonalPalette fromHueAndChroma(double hue, double chroma);
    [[nodiscard]] static TonalPalette fromHct(const Hct &hct);
    [[nodiscard]] static TonalPalette fromInt(Argb argb) { return fromHct(Hct::fromInt(argb)); }

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    [[nodiscard]] Argb tone(double tone) const;
    [[nodiscard]] Hct getHct(double tone) const { return Hct::fromInt(this->tone(tone)); }

private:
    double m_hue = 0;
    double m_chroma = 0;
    mutable std::map<double, Argb> m_cache;
};

namespace contrast {
[[nodiscard]] double ratioOfTones(double toneA, double toneB);
/// Tone lighter than `tone` with at least `ratio`, or -1 when none exists.
[[nodiscard]] double lighter(double tone, double ratio);
[[nodiscard]] double darker(double tone, double ratio);
[[nodiscard]] double lighterUnsafe(double tone, double ratio);
[[nodiscard]] double darkerUnsafe(double tone, double ratio);
} // namespace contrast

namespace dislike {
/// Dark yellow-greens that read as bile; the generator lifts them to tone 70.
[[nodiscard]] bool isDisliked(const Hct &hct);
[[nodiscard]] Hct fixIfDisliked(const Hct &hct);
} // namespace dislike

/// Warm/cold ordering of the hues at the input's chroma and tone, for analogous
/// and complementary colours.
class TemperatureCache {
public:
    explicit TemperatureCache(const Hct &input);
    [[nodiscard]] Hct complement();
    [[nodiscard]] std::vector<Hct> analogous(int count = 5, int divisions = 12);
    [[nodiscard]] static double rawTemperature(const Hct &color);

private:
    [[nodiscard]] double relativeTemperature(std::size_t index) const;
    // Index 0..360 are the hues, 361 is the input itself.
    std::vector<Hct> m_hcts;
    std::vector<double> m_temps;
    std::size_t m_coldest = 0;
    std::size_t m_warmest = 0;
};

/// The roles of the 2021 scheme, in the order of the test vectors.
enum class Role {
    primary, onPrimary, primaryContainer, onPrimaryContainer,
    secondary, onSecondary, secondaryContainer, onSecondaryContainer,
    tertiary, onTertiary, tertiaryContainer, onTertiaryContainer,
    error, onError, errorContainer, onErrorContainer,
    background, onBackground, surface, onSurface, surfaceVariant, onSurfaceVariant,
    outline, outlineVariant, shadow, scrim, inverseSurface, inverseOnSurface, inversePrimary, surfaceTint,
    surfaceDim, surfaceBright, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
    surfaceContainerHigh, surfaceContainerHighest,
};
inline constexpr std::size_t kRoleCount = 37;
[[nodiscard]] std::string_view roleName(Role role);

class DynamicScheme {
public:
    DynamicScheme(Argb seed, Variant variant, bool isDark);

    [[nodiscard]] Argb argb(Role role) const;
    [[nodiscard]] double tone(Role role) const;
    [[nodiscard]] std::array<Argb, kRoleCount> all() const;

    [[nodiscard]] const Hct &source() const { return m_source; }
    [[nodiscard]] Variant variant() const { return m_variant; }
    [[nodiscard]] bool isDark() const { return m_isDark; }
    [[nodiscard]] const TonalPalette &primaryPalette() const { return m_primary; }
    [[nodiscard]] const TonalPalette &secondaryPalette() const { return m_secondary; }
    [[nodiscard]] const TonalPalette &tertiaryPalette() const { return m_tertiary; }
    [[nodiscard]] const TonalPalette &neutralPalette() const { return m_neutral; }
    [[nodiscard]] const TonalPalette &neutralVariantPalette() const { return m_neutralVariant; }
    [[nodiscard]] const TonalPalette &errorPalette() const { return m_error; }

private:
    Hct m_source;
    Variant m_variant;
    bool m_isDark;
    TonalPalette m_primary, m_secondary, m_tertiary, m_neutral, m_neutralVariant, m_error;
};

} // namespace quorvel::m3
