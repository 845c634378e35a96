#pragma once
// Colour arithmetic shared by the theme and the components (alpha steps, hex text,
// HSL darkening, blending towards black or white).

#include <QColor>
#include <QString>

namespace quorvel::widgets::color_ext {

/// The colour with its alpha channel replaced; red, green and blue stay.
[[nodiscard]] QColor withAlpha(const QColor &color, int alpha);
/// The named alpha steps: 0, 10 → 15 (not 26), 15 → 38, 30 → 77, 38 → 97, 50 → 128, 60 → 153, 80 → 204.
/// Any other step is -1.
[[nodiscard]] int alphaForStep(int step);
/// "#RRGGBB" in upper case; alpha is dropped.
[[nodiscard]] QString hex(const QColor &color);
/// HSL lightness lowered by 0.05, clamped to 0..1.
[[nodiscard]] QColor darken(const QColor &color);
/// Towards opaque black by `amount` on a light scheme, towards opaque white on a dark one.
[[nodiscard]] QColor blendDarken(const QColor &color, double amount, bool dark);

} // namespace quorvel::widgets::color_ext
