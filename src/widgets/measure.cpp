#include "widgets/measure.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <array>
#include <cmath>

namespace quorvel::widgets {

namespace {
constexpr std::array<TextStyleSpec, 15> kTypeScale{{
    {"displayLarge", 57, 64, 400, -0.25},
    {"displayMedium", 45, 52, 400, 0.0},
    {"displaySmall", 36, 44, 400, 0.0},
    {"headlineLarge", 32, 40, 400, 0.0},
    {"headlineMedium", 28, 36, 400, 0.0},
    {"headlineSmall", 24, 32, 400, 0.0},
    {"titleLarge", 22, 30, 400, 0.0},
    {"titleMedium", 16, 24, 500, 0.15},
    {"titleSmall", 14, 20, 500, 0.1},
    {"bodyLarge", 16, 24, 400, 0.5},
    {"bodyMedium", 14, 20, 400, 0.25},
    {"bodySmall", 12, 16, 400, 0.4},
    {"labelLarge", 14, 20, 500, 0.1},
    {"labelMedium", 12, 16, 500, 0.5},
    {"labelSmall", 11, 16, 500, 0.5},
}};
} // namespace

std::span<const TextStyleSpec> typeScale() { return kTypeScale; }

std::optional<TextStyleSpec> textStyle(const QString &name)
{
    for (const TextStyleSpec &s : kTypeScale) {
        if (name == QLatin1String(s.name))
            return s;
    }
    return std::nullopt;
}

Measure::Measure(double textScale, QObject *parent)
    : QObject(parent)
    , m_textScale(textScale)
{
}

int Measure::fontSize(const QString &style) const
{
    const auto s = textStyle(style);
    return s ? static_cast<int>(std::lround(s->size * m_textScale)) : 0;
}

int Measure::lineHeight(const QString &style) const
{
    const auto s = textStyle(style);
    if (!s)
        return 0;
    // A fixed line below the face's natural height does not hold: Text then lays the
    // line out at its natural height, so that is what a row must reserve.
    return std::max(static_cast<int>(std::lround(s->line * m_textScale)), naturalHeight(font(style)));
}

QFont Measure::font(const QString &style) const
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(std::max(1, fontSize(style)));
    if (const auto s = textStyle(style))
        f.setWeight(static_cast<QFont::Weight>(s->weight));
    return f;
}

int Measure::naturalHeight(const QFont &font) { return static_cast<int>(std::ceil(QFontMetricsF(font).height())); }

bool Measure::computeTextIsOverflow(const QString &text, const QFont &font, int maxLines, double width)
{
    if (maxLines <= 0)
        return false;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, width));
        if (++lines > maxLines)
            break;
    }
    layout.endLayout();
    return lines > maxLines;
}

int Measure::cached(const QString &style) const
{
    if (auto it = m_cache.constFind(style); it != m_cache.constEnd())
        return it.value();
    ++m_computeCount;
    const int height = lineHeight(style);
    m_cache.insert(style, height);
    return height;
}

} // namespace quorvel::widgets

#include "moc_measure.cpp"
