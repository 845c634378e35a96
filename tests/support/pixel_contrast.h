#pragma once
// Contrast as a person sees it on screen: the WCAG ratio between two colours, and the
// strongest contrast that any pixel of a grabbed region reaches against a given
// background (the core of a glyph or a mark, where anti-aliasing has not thinned it).

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace quorvel::testing {

inline double relativeLuminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest ratio against `background` over the pixels of `region` (clipped to the image).
inline double strongestContrast(const QImage &image, QRect region, const QColor &background)
{
    region = region.intersected(image.rect());
    double best = 1.0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            best = std::max(best, contrastRatio(QColor(image.pixel(x, y)), background));
    return best;
}

} // namespace quorvel::testing
