#include "m3/scheme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace quorvel::m3 {

namespace {
constexpr std::array<std::string_view, 9> kVariantNames{"tonalSpot", "fidelity", "monochrome", "neutral", "vibrant",
                                                        "expressive", "content", "rainbow", "fruitSalad"};
constexpr std::array<std::string_view, kRoleCount> kRoleNames{
    "primary", "onPrimary", "primaryContainer", "onPrimaryContainer",
    "secondary", "onSecondary", "secondaryContainer", "onSecondaryContainer",
    "tertiary", "onTertiary", "tertiaryContainer", "onTertiaryContainer",
    "error", "onError", "errorContainer", "onErrorContainer",
    "background", "onBackground", "surface", "onSurface", "surfaceVariant", "onSurfaceVariant",
    "outline", "outlineVariant", "shadow", "scrim", "inverseSurface", "inverseOnSurface", "inversePrimary",
    "surfaceTint", "surfaceDim", "surfaceBright", "surfaceContainerLowest", "surfaceContainerLow",
    "surfaceContainer", "surfaceContainerHigh", "surfaceContainerHighest"};
} // namespace

std::optional<Variant> variantFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kVariantNames.size(); ++i) {
        if (kVariantNames[i] == name)
            return static_cast<Variant>(i);
    }
    return std::nullopt;
}

std::string_view variantName(Variant variant) { return kVariantNames[static_cast<std::size_t>(variant)]; }
std::string_view roleName(Role role) { return kRoleNames[static_cast<std::size_t>(role)]; }

// ---------------------------------------------------------------- palette

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    TonalPalette p;
    p.m_hue = hue;
    p.m_chroma = chroma;
    return p;
}

TonalPalette TonalPalette::fromHct(const Hct &hct) { return fromHueAndChroma(hct.hue(), hct.chroma()); }

Argb TonalPalette::tone(double tone) const
{
    if (auto it = m_cache.find(tone); it != m_cache.end())
        return it->second;
    const Argb argb = Hct::from(m_hue, m_chroma, tone).toInt();
    m_cache.emplace(tone, argb);
    return argb;
}

// ---------------------------------------------------------------- contrast

namespace contrast {
namespace {
double ratioOfYs(double y1, double y2)
{
    const double lighter = std::max(y1, y2);
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}
} // namespace

double ratioOfTones(double toneA, double toneB)
{
    toneA = math::clampDouble(0.0, 100.0, toneA);
    toneB = math::clampDouble(0.0, 100.0, toneB);
    return ratioOfYs(color::yFromLstar(toneA), color::yFromLstar(toneB));
}

double lighter(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = color::yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1.0;
    const double value = color::lstarFromY(lightY) + 0.4;
    if (value < 0 || value > 100)
        return -1.0;
    return value;
}

double darker(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = color::yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1.0;
    const double value = color::lstarFromY(darkY) - 0.4;
    if (value < 0 || value > 100)
        return -1.0;
    return value;
}

double lighterUnsafe(double tone, double ratio)
{
    const double safe = lighter(tone, ratio);
    return safe < 0.0 ? 100.0 : safe;
}

double darkerUnsafe(double tone, double ratio)
{
    const double safe = darker(tone, ratio);
    return safe < 0.0 ? 0.0 : safe;
}
} // namespace contrast

// ---------------------------------------------------------------- dislike

namespace dislike {
bool isDisliked(const Hct &hct)
{
    const int hue = math::roundHalfUp(hct.hue());
    const bool huePasses = hue >= 90 && hue <= 111;
    const bool chromaPasses = math::roundHalfUp(hct.chroma()) > 16;
    const bool tonePasses = math::roundHalfUp(hct.tone()) < 65;
    return huePasses && chromaPasses && tonePasses;
}

Hct fixIfDisliked(const Hct &hct) { return isDisliked(hct) ? Hct::from(hct.hue(), hct.chroma(), 70.0) : hct; }
} // namespace dislike

// ---------------------------------------------------------------- temperature

TemperatureCache::TemperatureCache(const Hct &input)
{
    m_hcts.reserve(362);
    for (int hue = 0; hue <= 360; ++hue)
        m_hcts.push_back(Hct::from(hue, input.chroma(), input.tone()));
    m_hcts.push_back(input);
    m_temps.reserve(m_hcts.size());
    for (const Hct &h : m_hcts)
        m_temps.push_back(rawTemperature(h));
    // Stable order by temperature: among equal temperatures the earlier entry is colder.
    std::vector<std::size_t> order(m_hcts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return m_temps[a] < m_temps[b]; });
    m_coldest = order.front();
    m_warmest = order.back();
}

double TemperatureCache::rawTemperature(const Hct &color)
{
    const Vec3 lab = color::labFromArgb(color.toInt());
    const double hue = math::sanitizeDegreesDouble(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    return -0.5 + 0.02 * std::pow(chroma, 1.07) *
                      std::cos(math::sanitizeDegreesDouble(hue - 50.0) * std::numbers::pi / 180.0);
}

double TemperatureCache::relativeTemperature(std::size_t index) const
{
    const double range = m_temps[m_warmest] - m_temps[m_coldest];
    if (range == 0.0)
        return 0.5;
    return (m_temps[index] - m_temps[m_coldest]) / range;
}

namespace {
bool isBetween(double angle, double a, double b)
{
    if (a < b)
        return a <= angle && angle <= b;
    return a <= angle || angle <= b;
}
} // namespace

Hct TemperatureCache::complement()
{
    const double coldestHue = m_hcts[m_coldest].hue();
    const double coldestTemp = m_temps[m_coldest];
    const double warmestHue = m_hcts[m_warmest].hue();
    const double warmestTemp = m_temps[m_warmest];
    const double range = warmestTemp - coldestTemp;
    const Hct &input = m_hcts.back();
    const bool startIsColdestToWarmest = isBetween(input.hue(), coldestHue, warmestHue);
    const double startHue = startIsColdestToWarmest ? warmestHue : coldestHue;
    const double endHue = startIsColdestToWarmest ? coldestHue : warmestHue;
    double smallestError = 1000.0;
    std::size_t answer = static_cast<std::size_t>(math::roundHalfUp(input.hue()));
    const double complementRelativeTemp = 1.0 - relativeTemperature(m_hcts.size() - 1);
    for (double addend = 0.0; addend <= 360.0; addend += 1.0) {
        const double hue = math::sanitizeDegreesDouble(startHue + addend);
        if (!isBetween(hue, startHue, endHue))
            continue;
        const auto index = static_cast<std::size_t>(math::roundHalfUp(hue));
        const double relativeTemp = (m_temps[index] - coldestTemp) / range;
        const double error = std::abs(complementRelativeTemp - relativeTemp);
        if (error < smallestError) {
            smallestError = error;
            answer = index;
        }
    }
    return m_hcts[answer];
}

std::vector<Hct> TemperatureCache::analogous(int count, int divisions)
{
    const int startHue = math::roundHalfUp(m_hcts.back().hue());
    const auto at = [](int hue) { return static_cast<std::size_t>(hue); };
    double lastTemp = relativeTemperature(at(startHue));
    std::vector<std::size_t> all{at(startHue)};
    double absoluteTotalTempDelta = 0.0;
    for (int i = 0; i < 360; ++i) {
        const int hue = math::sanitizeDegreesInt(startHue + i);
        const double temp = relativeTemperature(at(hue));
        absoluteTotalTempDelta += std::abs(temp - lastTemp);
        lastTemp = temp;
    }
    int hueAddend = 1;
    const double tempStep = absoluteTotalTempDelta / divisions;
    double totalTempDelta = 0.0;
    lastTemp = relativeTemperature(at(startHue));
    const auto wanted = static_cast<std::size_t>(divisions);
    while (all.size() < wanted) {
        const int hue = math::sanitizeDegreesInt(startHue + hueAddend);
        const double temp = relativeTemperature(at(hue));
        totalTempDelta += std::abs(temp - lastTemp);
        double desired = static_cast<double>(all.size()) * tempStep;
        bool indexSatisfied = totalTempDelta >= desired;
        int indexAddend = 1;
        while (indexSatisfied && all.size() < wanted) {
            all.push_back(at(hue));
            desired = static_cast<double>(all.size() + static_cast<std::size_t>(indexAddend)) * tempStep;
            indexSatisfied = totalTempDelta >= desired;
            ++indexAddend;
        }
        lastTemp = temp;
        ++hueAddend;
        if (hueAddend > 360) {
            while (all.size() < wanted)
                all.push_back(at(hue));
            break;
        }
    }

    std::vector<Hct> answers{m_hcts.back()};
    const int n = static_cast<int>(all.size());
    const auto wrap = [n](int index) {
        while (index < 0)
            index += n;
        return index % n;
    };
    const int increaseHueCount = (count - 1) / 2;
    for (int i = 1; i < increaseHueCount + 1; ++i)
        answers.insert(answers.begin(), m_hcts[all[static_cast<std::size_t>(wrap(-i))]]);
    const int decreaseHueCount = count - increaseHueCount - 1;
    for (int i = 1; i < decreaseHueCount + 1; ++i)
        answers.push_back(m_hcts[all[static_cast<std::size_t>(wrap(i))]]);
    return answers;
}

// ---------------------------------------------------------------- scheme palettes

namespace {
double rotatedHue(const Hct &source, const std::array<double, 9> &hues, const std::array<double, 9> &rotations)
{
    const double sourceHue = source.hue();
    for (std::size_t i = 0; i + 1 < hues.size(); ++i) {
        if (hues[i] < sourceHue && sourceHue < hues[i + 1])
            return math::sanitizeDegreesDouble(sourceHue + rotations[i]);
    }
    return sourceHue;
}
} // namespace

DynamicScheme::DynamicScheme(Argb seed, Variant variant, bool isDark)
    : m_source(Hct::fromInt(seed))
    , m_variant(variant)
    , m_isDark(isDark)
{
    const double hue = m_source.hue();
    const double chroma = m_source.chroma();
    using TP = TonalPalette;
    switch (variant) {
    case Variant::tonalSpot:
        m_primary = TP::fromHueAndChroma(hue, 36.0);
        m_secondary = TP::fromHueAndChroma(hue, 16.0);
        m_tertiary = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue + 60.0), 24.0);
        m_neutral = TP::fromHueAndChroma(hue, 6.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, 8.0);
        break;
    case Variant::neutral:
        m_primary = TP::fromHueAndChroma(hue, 12.0);
        m_secondary = TP::fromHueAndChroma(hue, 8.0);
        m_tertiary = TP::fromHueAndChroma(hue, 16.0);
        m_neutral = TP::fromHueAndChroma(hue, 2.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, 2.0);
        break;
    case Variant::vibrant: {
        constexpr std::array<double, 9> hues{0, 41, 61, 101, 131, 181, 251, 301, 360};
        constexpr std::array<double, 9> secondary{18, 15, 10, 12, 15, 18, 15, 12, 12};
        constexpr std::array<double, 9> tertiary{35, 30, 20, 25, 30, 35, 30, 25, 25};
        m_primary = TP::fromHueAndChroma(hue, 200.0);
        m_secondary = TP::fromHueAndChroma(rotatedHue(m_source, hues, secondary), 24.0);
        m_tertiary = TP::fromHueAndChroma(rotatedHue(m_source, hues, tertiary), 32.0);
        m_neutral = TP::fromHueAndChroma(hue, 10.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, 12.0);
        break;
    }
    case Variant::expressive: {
        constexpr std::array<double, 9> hues{0, 21, 51, 121, 151, 191, 271, 321, 360};
        constexpr std::array<double, 9> secondary{45, 95, 45, 20, 45, 90, 45, 45, 45};
        constexpr std::array<double, 9> tertiary{120, 120, 20, 45, 20, 15, 20, 120, 120};
        m_primary = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue + 240.0), 40.0);
        m_secondary = TP::fromHueAndChroma(rotatedHue(m_source, hues, secondary), 24.0);
        m_tertiary = TP::fromHueAndChroma(rotatedHue(m_source, hues, tertiary), 32.0);
        m_neutral = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue + 15.0), 8.0);
        m_neutralVariant = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue + 15.0), 12.0);
        break;
    }
    case Variant::rainbow:
        m_primary = TP::fromHueAndChroma(hue, 48.0);
        m_secondary = TP::fromHueAndChroma(hue, 16.0);
        m_tertiary = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue + 60.0), 24.0);
        m_neutral = TP::fromHueAndChroma(hue, 0.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, 0.0);
        break;
    case Variant::fruitSalad:
        m_primary = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue - 50.0), 48.0);
        m_secondary = TP::fromHueAndChroma(math::sanitizeDegreesDouble(hue - 50.0), 36.0);
        m_tertiary = TP::fromHueAndChroma(hue, 36.0);
        m_neutral = TP::fromHueAndChroma(hue, 10.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, 16.0);
        break;
    case Variant::monochrome:
        m_primary = m_secondary = m_tertiary = m_neutral = m_neutralVariant = TP::fromHueAndChroma(hue, 0.0);
        break;
    case Variant::fidelity:
    case Variant::content: {
        m_primary = TP::fromHueAndChroma(hue, chroma);
        m_secondary = TP::fromHueAndChroma(hue, std::max(chroma - 32.0, chroma * 0.5));
        TemperatureCache temperatures(m_source);
        const Hct tertiary = variant == Variant::fidelity ? temperatures.complement() : temperatures.analogous(3, 6)[2];
        m_tertiary = TP::fromInt(dislike::fixIfDisliked(tertiary).toInt());
        m_neutral = TP::fromHueAndChroma(hue, chroma / 8.0);
        m_neutralVariant = TP::fromHueAndChroma(hue, chroma / 8.0 + 4.0);
        break;
    }
    }
    m_error = TP::fromHueAndChroma(25.0, 84.0);
}

// ---------------------------------------------------------------- roles

namespace {
enum class PaletteKind { primary, secondary, tertiary, neutral, neutralVariant, error };

struct ToneDeltaPair {
    Role roleA;
    Role roleB;
    double delta;
};

struct RoleSpec {
    PaletteKind palette;
    std::function<double(const DynamicScheme &)> tone;
    bool isBackground = false;
    // The background this role must contrast with; "highest surface" is resolved per scheme.
    std::optional<Role> background;
    bool onHighestSurface = false;
    double contrastRatio = 1.0; // at standard contrast
    std::optional<ToneDeltaPair> pair;
};

bool isFidelity(const DynamicScheme &s) { return s.variant() == Variant::fidelity || s.variant() == Variant::content; }
bool isMonochrome(const DynamicScheme &s) { return s.variant() == Variant::monochrome; }

bool tonePrefersLightForeground(double tone) { return math::roundHalfUp(tone) < 60; }
bool toneAllowsLightForeground(double tone) { return math::roundHalfUp(tone) <= 49; }
double enableLightForeground(double tone)
{
    if (tonePrefersLightForeground(tone) && !toneAllowsLightForeground(tone))
        return 49.0;
    return tone;
}

double foregroundTone(double bgTone, double ratio)
{
    const double lighterTone = contrast::lighterUnsafe(bgTone, ratio);
    const double darkerTone = contrast::darkerUnsafe(bgTone, ratio);
    const double lighterRatio = contrast::ratioOfTones(lighterTone, bgTone);
    const double darkerRatio = contrast::ratioOfTones(darkerTone, bgTone);
    if (tonePrefersLightForeground(bgTone)) {
        const bool negligible =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return (lighterRatio >= ratio || lighterRatio >= darkerRatio || negligible) ? lighterTone : darkerTone;
    }
    return (darkerRatio >= ratio || darkerRatio >= lighterRatio) ? darkerTone : lighterTone;
}

// How a colour chosen on a light or dark surface looks once the eye adapts to it.
double performAlbers(const Hct &prealbers, const DynamicScheme &s)
{
    const Hct albersd = prealbers.inViewingConditions(ViewingConditions::make(s.isDark() ? 30.0 : 80.0));
    if (tonePrefersLightForeground(prealbers.tone()) && !toneAllowsLightForeground(albersd.tone()))
        return enableLightForeground(prealbers.tone());
    return enableLightForeground(albersd.tone());
}

double findDesiredChromaByTone(double hue, double chroma, double tone, bool byDecreasingTone)
{
    double answer = tone;
    Hct closest = Hct::from(hue, chroma, tone);
    if (closest.chroma() < chroma) {
        double chromaPeak = closest.chroma();
        while (closest.chroma() < chroma) {
            answer += byDecreasingTone ? -1.0 : 1.0;
            const Hct potential = Hct::from(hue, chroma, answer);
            if (chromaPeak > potential.chroma())
                break;
            if (std::abs(potential.chroma() - chroma) < 0.4)
                break;
            if (std::abs(potential.chroma() - chroma) < std::abs(closest.chroma() - chroma))
                closest = potential;
            chromaPeak = std::max(chromaPeak, potential.chroma());
        }
    }
    return answer;
}

const RoleSpec &spec(Role role);

double initialTone(Role role, const DynamicScheme &s) { return spec(role).tone(s); }

const std::array<RoleSpec, kRoleCount> &roleTable()
{
    using S = const DynamicScheme &;
    using P = PaletteKind;
    auto fixed = [](double light, double dark) { return [=](S s) { return s.isDark() ? dark : light; }; };
    auto surfaceRole = [&](double light, double dark) {
        return RoleSpec{P::neutral, fixed(light, dark), true, std::nullopt, false, 1.0, std::nullopt};
    };
    auto onRole = [](P palette, std::function<double(S)> tone, Role bg, double ratio) {
        return RoleSpec{palette, std::move(tone), false, bg, false, ratio, std::nullopt};
    };
    auto onSurfaceRole = [](P palette, std::function<double(S)> tone, double ratio) {
        return RoleSpec{palette, std::move(tone), false, std::nullopt, true, ratio, std::nullopt};
    };
    auto accent = [](P palette, std::function<double(S)> tone, double ratio, Role a, Role b) {
        return RoleSpec{palette, std::move(tone), true, std::nullopt, true, ratio, ToneDeltaPair{a, b, 15.0}};
    };

    static const std::array<RoleSpec, kRoleCount> table{
        // primary
        accent(P::primary, [](S s) { return isMonochrome(s) ? (s.isDark() ? 100.0 : 0.0) : (s.isDark() ? 80.0 : 40.0); },
               4.5, Role::primaryContainer, Role::primary),
        onRole(P::primary,
               [](S s) { return isMonochrome(s) ? (s.isDark() ? 10.0 : 90.0) : (s.isDark() ? 20.0 : 100.0); },
               Role::primary, 7.0),
        accent(P::primary,
               [](S s) {
                   if (isFidelity(s))
                       return performAlbers(s.source(), s);
                   if (isMonochrome(s))
                       return s.isDark() ? 85.0 : 25.0;
                   return s.isDark() ? 30.0 : 90.0;
               },
               1.0, Role::primaryContainer, Role::primary),
        onRole(P::primary,
               [](S s) {
                   if (isFidelity(s))
                       return foregroundTone(initialTone(Role::primaryContainer, s), 4.5);
                   if (isMonochrome(s))
                       return s.isDark() ? 0.0 : 100.0;
                   return s.isDark() ? 90.0 : 10.0;
               },
               Role::primaryContainer, 7.0),
        // secondary
        accent(P::secondary, fixed(40.0, 80.0), 4.5, Role::secondaryContainer, Role::secondary),
        onRole(P::secondary,
               [](S s) { return isMonochrome(s) ? (s.isDark() ? 10.0 : 100.0) : (s.isDark() ? 20.0 : 100.0); },
               Role::secondary, 7.0),
        accent(P::secondary,
               [](S s) {
                   const double initial = s.isDark() ? 30.0 : 90.0;
                   if (isMonochrome(s))
                       return s.isDark() ? 30.0 : 85.0;
                   if (!isFidelity(s))
                       return initial;
                   const TonalPalette &p = s.secondaryPalette();
                   const double answer = findDesiredChromaByTone(p.hue(), p.chroma(), initial, !s.isDark());
                   return performAlbers(p.getHct(answer), s);
               },
               1.0, Role::secondaryContainer, Role::secondary),
        onRole(P::secondary,
               [](S s) {
                   if (!isFidelity(s))
                       return s.isDark() ? 90.0 : 10.0;
                   return foregroundTone(initialTone(Role::secondaryContainer, s), 4.5);
               },
               Role::secondaryContainer, 7.0),
        // tertiary
        accent(P::tertiary,
               [](S s) { return isMonochrome(s) ? (s.isDark() ? 90.0 : 25.0) : (s.isDark() ? 80.0 : 40.0); }, 4.5,
               Role::tertiaryContainer, Role::tertiary),
        onRole(P::tertiary,
               [](S s) { return isMonochrome(s) ? (s.isDark() ? 10.0 : 90.0) : (s.isDark() ? 20.0 : 100.0); },
               Role::tertiary, 7.0),
        accent(P::tertiary,
               [](S s) {
                   if (isMonochrome(s))
                       return s.isDark() ? 60.0 : 49.0;
                   if (!isFidelity(s))
                       return s.isDark() ? 30.0 : 90.0;
                   const TonalPalette &p = s.tertiaryPalette();
                   const double albersTone = performAlbers(p.getHct(s.source().tone()), s);
                   return dislike::fixIfDisliked(p.getHct(albersTone)).tone();
               },
               1.0, Role::tertiaryContainer, Role::tertiary),
        onRole(P::tertiary,
               [](S s) {
                   if (isMonochrome(s))
                       return s.isDark() ? 0.0 : 100.0;
                   if (!isFidelity(s))
                       return s.isDark() ? 90.0 : 10.0;
                   return foregroundTone(initialTone(Role::tertiaryContainer, s), 4.5);
               },
               Role::tertiaryContainer, 7.0),
        // error
        accent(P::error, fixed(40.0, 80.0), 4.5, Role::errorContainer, Role::error),
        onRole(P::error, fixed(100.0, 20.0), Role::error, 7.0),
        accent(P::error, fixed(90.0, 30.0), 1.0, Role::errorContainer, Role::error),
        onRole(P::error, fixed(10.0, 90.0), Role::errorContainer, 7.0),
        // background and surfaces
        surfaceRole(98.0, 6.0),
        onRole(P::neutral, fixed(10.0, 90.0), Role::background, 3.0),
        surfaceRole(98.0, 6.0),
        onSurfaceRole(P::neutral, fixed(10.0, 90.0), 7.0),
        RoleSpec{P::neutralVariant, fixed(90.0, 30.0), true, std::nullopt, false, 1.0, std::nullopt},
        onSurfaceRole(P::neutralVariant, fixed(30.0, 80.0), 4.5),
        onSurfaceRole(P::neutralVariant, fixed(50.0, 60.0), 3.0),
        onSurfaceRole(P::neutralVariant, fixed(80.0, 30.0), 1.0),
        RoleSpec{P::neutral, fixed(0.0, 0.0), false, std::nullopt, false, 1.0, std::nullopt},
        RoleSpec{P::neutral, fixed(0.0, 0.0), false, std::nullopt, false, 1.0, std::nullopt},
        RoleSpec{P::neutral, fixed(20.0, 90.0), false, std::nullopt, false, 1.0, std::nullopt},
        onRole(P::neutral, fixed(95.0, 20.0), Role::inverseSurface, 7.0),
        onRole(P::primary, fixed(80.0, 40.0), Role::inverseSurface, 4.5),
        RoleSpec{P::primary, fixed(40.0, 80.0), true, std::nullopt, false, 1.0, std::nullopt},
        surfaceRole(87.0, 6.0),
        surfaceRole(98.0, 24.0),
        surfaceRole(100.0, 4.0),
        surfaceRole(96.0, 10.0),
        surfaceRole(94.0, 12.0),
        surfaceRole(92.0, 17.0),
        surfaceRole(90.0, 22.0),
    };
    return table;
}

const RoleSpec &spec(Role role) { return roleTable()[static_cast<std::size_t>(role)]; }

const TonalPalette &paletteOf(const DynamicScheme &s, PaletteKind kind)
{
    switch (kind) {
    case PaletteKind::primary: return s.primaryPalette();
    case PaletteKind::secondary: return s.secondaryPalette();
    case PaletteKind::tertiary: return s.tertiaryPalette();
    case PaletteKind::neutral: return s.neutralPalette();
    case PaletteKind::neutralVariant: return s.neutralVariantPalette();
    case PaletteKind::error: return s.errorPalette();
    }
    return s.primaryPalette();
}

std::optional<Role> backgroundOf(const RoleSpec &r, const DynamicScheme &s)
{
    if (r.onHighestSurface)
        return s.isDark() ? Role::surfaceBright : Role::surfaceDim;
    return r.background;
}

double solveTone(Role role, const DynamicScheme &s)
{
    const RoleSpec &r = spec(role);
    if (r.pair) {
        const ToneDeltaPair &pair = *r.pair;
        const double bgTone = solveTone(*backgroundOf(r, s), s);
        // Both pairs of the scheme keep the container nearer to the surface.
        const Role nearer = pair.roleA;
        const Role farther = pair.roleB;
        const bool amNearer = role == nearer;
        const double expansionDir = s.isDark() ? 1.0 : -1.0;
        const double nContrast = spec(nearer).contrastRatio;
        const double fContrast = spec(farther).contrastRatio;
        const double nInitial = initialTone(nearer, s);
        double nTone = contrast::ratioOfTones(bgTone, nInitial) >= nContrast ? nInitial : foregroundTone(bgTone, nContrast);
        const double fInitial = initialTone(farther, s);
        double fTone = contrast::ratioOfTones(bgTone, fInitial) >= fContrast ? fInitial : foregroundTone(bgTone, fContrast);
        if ((fTone - nTone) * expansionDir < pair.delta) {
            fTone = math::clampDouble(0.0, 100.0, nTone + pair.delta * expansionDir);
            if ((fTone - nTone) * expansionDir < pair.delta)
                nTone = math::clampDouble(0.0, 100.0, fTone - pair.delta * expansionDir);
        }
        // Tones 50..59 are avoided: they contrast poorly with both black and white.
        if (50.0 <= nTone && nTone < 60.0) {
            if (expansionDir > 0) {
                nTone = 60.0;
                fTone = std::max(fTone, nTone + pair.delta * expansionDir);
            } else {
                nTone = 49.0;
                fTone = std::min(fTone, nTone + pair.delta * expansionDir);
            }
        } else if (50.0 <= fTone && fTone < 60.0) {
            fTone = expansionDir > 0 ? 60.0 : 49.0;
        }
        return amNearer ? nTone : fTone;
    }

    double answer = r.tone(s);
    const std::optional<Role> bg = backgroundOf(r, s);
    if (!bg)
        return answer;
    const double bgTone = solveTone(*bg, s);
    const double desired = r.contrastRatio;
    if (contrast::ratioOfTones(bgTone, answer) < desired)
        answer = foregroundTone(bgTone, desired);
    if (r.isBackground && 50.0 <= answer && answer < 60.0)
        answer = contrast::ratioOfTones(49.0, bgTone) >= desired ? 49.0 : 60.0;
    return answer;
}
} // namespace

double DynamicScheme::tone(Role role) const { return solveTone(role, *this); }

Argb DynamicScheme::argb(Role role) const { return paletteOf(*this, spec(role).palette).tone(tone(role)); }

std::array<Argb, kRoleCount> DynamicScheme::all() const
{
    std::array<Argb, kRoleCount> out{};
    for (std::size_t i = 0; i < kRoleCount; ++i)
        out[i] = argb(static_cast<Role>(i));
    return out;
}

} // namespace quorvel::m3
