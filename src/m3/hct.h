#pragma once
// Colour science below the Material 3 colour generator: sRGB/XYZ/L*a*b* conversions,
// the CAM16 appearance model and HCT (hue, chroma, tone), the space in which
// dynamic colours are chosen. Plain C++, no Qt.

#include <array>
#include <cstdint>

namespace quorvel::m3 {

using Argb = std::uint32_t;
using Vec3 = std::array<double, 3>;

namespace math {
[[nodiscard]] double signum(double x);
[[nodiscard]] double lerp(double start, double stop, double amount);
[[nodiscard]] double clampDouble(double min, double max, double value);
[[nodiscard]] int clampInt(int min, int max, int value);
[[nodiscard]] int sanitizeDegreesInt(int degrees);
[[nodiscard]] double sanitizeDegreesDouble(double degrees);
[[nodiscard]] double differenceDegrees(double a, double b);
[[nodiscard]] Vec3 matrixMultiply(const Vec3 &row, const std::array<Vec3, 3> &matrix);
/// Round half up, as the reference implementation does (not half away from zero).
[[nodiscard]] int roundHalfUp(double x);
} // namespace math

namespace color {
[[nodiscard]] Argb argbFromRgb(int red, int green, int blue);
[[nodiscard]] int redFromArgb(Argb argb);
[[nodiscard]] int greenFromArgb(Argb argb);
[[nodiscard]] int blueFromArgb(Argb argb);
[[nodiscard]] Argb argbFromLinrgb(const Vec3 &linrgb);
[[nodiscard]] Argb argbFromXyz(double x, double y, double z);
[[nodiscard]] Vec3 xyzFromArgb(Argb argb);
[[nodiscard]] Vec3 labFromArgb(Argb argb);
[[nodiscard]] Argb argbFromLstar(double lstar);
[[nodiscard]] double lstarFromArgb(Argb argb);
[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
/// sRGB component 0..255 to linear 0..100.
[[nodiscard]] double linearized(int component);
/// Linear 0..100 to sRGB 0..255, rounded and clamped.
[[nodiscard]] int delinearized(double component);
[[nodiscard]] const Vec3 &whitePointD65();
} // namespace color

/// The surroundings a colour is seen in; CAM16 depends on them.
struct ViewingConditions {
    double n = 0, aw = 0, nbb = 0, ncb = 0, c = 0, nc = 0;
    Vec3 rgbD{};
    double fl = 0, flRoot = 0, z = 0;

    [[nodiscard]] static ViewingConditions make(double backgroundLstar = 50.0);
    /// sRGB-like surroundings: D65, 200/π·Y(50)/100 adapting luminance, L* 50 background, average surround.
    [[nodiscard]] static const ViewingConditions &standard();
};

struct Cam16 {
    double hue = 0, chroma = 0, j = 0, q = 0, m = 0, s = 0, jstar = 0, astar = 0, bstar = 0;

    [[nodiscard]] static Cam16 fromInt(Argb argb);
    [[nodiscard]] static Cam16 fromXyzInViewingConditions(double x, double y, double z, const ViewingConditions &vc);
    [[nodiscard]] static Cam16 fromJch(double j, double c, double h);
    [[nodiscard]] Vec3 xyzInViewingConditions(const ViewingConditions &vc) const;
    [[nodiscard]] Argb toInt() const;
};

/// Finds the sRGB colour for a hue, chroma and tone, lowering the chroma to the
/// gamut when the request lies outside it.
[[nodiscard]] Argb solveToInt(double hueDegrees, double chroma, double lstar);

/// A colour in hue (CAM16), chroma (CAM16) and tone (L*).
class Hct {
public:
    Hct() = default;
    [[nodiscard]] static Hct from(double hue, double chroma, double tone);
    [[nodiscard]] static Hct fromInt(Argb argb);

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    [[nodiscard]] double tone() const { return m_tone; }
    [[nodiscard]] Argb toInt() const { return m_argb; }

    /// The colour as it looks in other surroundings, expressed again in standard ones.
    [[nodiscard]] Hct inViewingConditions(const ViewingConditions &vc) const;

private:
    explicit Hct(Argb argb);
    double m_hue = 0, m_chroma = 0, m_tone = 0;
    Argb m_argb = 0xFF000000u;
};

} // namespace quorvel::m3
