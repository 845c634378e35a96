#include "widgets/color_ext.h"

#include <algorithm>
#include <cmath>

namespace quorvel::widgets::color_ext {

QColor withAlpha(const QColor &color, int alpha)
{
    QColor c = color.toRgb();
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

int alphaForStep(int step)
{
    switch (step) {
    case 0: return 0;
    case 10: return 15;
    case 15: return 38;
    case 30: return 77;
    case 38: return 97;
    case 50: return 128;
    case 60: return 153;
    case 80: return 204;
    default: return -1;
    }
}

QString hex(const QColor &color)
{
    const QColor c = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor darken(const QColor &color)
{
    const QColor hsl = color.toHsl();
    const double lightness = std::clamp(hsl.hslSaturationF() >= 0 ? hsl.lightnessF() - 0.05 : 0.0, 0.0, 1.0);
    QColor out = QColor::fromHslF(std::max(0.0F, hsl.hslHueF()), hsl.hslSaturationF(), static_cast<float>(lightness),
                                  hsl.alphaF());
    return out.toRgb();
}

QColor blendDarken(const QColor &color, double amount, bool dark)
{
    const QColor from = color.toRgb();
    const QColor to = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const double t = std::clamp(amount, 0.0, 1.0);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

} // namespace quorvel::widgets::color_ext
