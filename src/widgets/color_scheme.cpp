#include "widgets/color_scheme.h"

#include "widgets/color_ext.h"

namespace quorvel::widgets {

ColorScheme::ColorScheme(QObject *parent)
    : QObject(parent)
{
    regenerate();
}

void ColorScheme::setSeed(const QColor &seed)
{
    if (seed == m_seed || !seed.isValid())
        return;
    m_seed = seed;
    regenerate();
}

QString ColorScheme::variant() const
{
    const std::string_view name = m3::variantName(m_variant);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void ColorScheme::setVariant(const QString &variant)
{
    const m3::Variant next = m3::variantFromName(variant.toStdString()).value_or(m3::Variant::content);
    if (next == m_variant)
        return;
    m_variant = next;
    regenerate();
}

void ColorScheme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    regenerate();
}

void ColorScheme::setPureBlack(bool pureBlack)
{
    if (pureBlack == m_pureBlack)
        return;
    m_pureBlack = pureBlack;
    regenerate();
}

void ColorScheme::regenerate()
{
    const auto seed = static_cast<m3::Argb>(m_seed.rgb()) | 0xFF000000u;
    const m3::DynamicScheme scheme(seed, m_variant, m_dark);
    const auto all = scheme.all();
    for (std::size_t i = 0; i < all.size(); ++i)
        m_colors[i] = QColor::fromRgb(static_cast<QRgb>(all[i]));
    m_lightError = m_dark ? QColor::fromRgb(static_cast<QRgb>(m3::DynamicScheme(seed, m_variant, false).argb(m3::Role::error)))
                          : m_colors[static_cast<std::size_t>(m3::Role::error)];
    if (m_pureBlack) {
        // toPureBlack: an opaque black surface; the container steps down one lightness notch.
        m_colors[static_cast<std::size_t>(m3::Role::surface)] = QColor(0, 0, 0);
        auto &container = m_colors[static_cast<std::size_t>(m3::Role::surfaceContainer)];
        container = color_ext::darken(container);
    }
    emit changed();
}

} // namespace quorvel::widgets

#include "moc_color_scheme.cpp"
