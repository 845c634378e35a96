#pragma once
// One generated Material 3 colour scheme for QML: screens and kit components read
// every colour from one of these, never from the Material style's attached colours.

#include "m3/scheme.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace quorvel::widgets {

class ColorScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor seed READ seed WRITE setSeed NOTIFY changed)
    Q_PROPERTY(QString variant READ variant WRITE setVariant NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool pureBlack READ pureBlack WRITE setPureBlack NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    // The error colour of this scheme's light form, for text on pages that stay white in
    // dark mode: the dark form's error is a pale red that cannot be read on white.
    Q_PROPERTY(QColor lightError READ lightError NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)

public:
    explicit ColorScheme(QObject *parent = nullptr);

    [[nodiscard]] QColor seed() const { return m_seed; }
    void setSeed(const QColor &seed);
    [[nodiscard]] QString variant() const;
    /// Unknown names fall back to "content", the settings' default.
    void setVariant(const QString &variant);
    [[nodiscard]] bool dark() const { return m_dark; }
    void setDark(bool dark);
    [[nodiscard]] bool pureBlack() const { return m_pureBlack; }
    void setPureBlack(bool pureBlack);

    // The 37 colour roles.
    [[nodiscard]] QColor primary() const { return m_colors[0]; }
    [[nodiscard]] QColor onPrimary() const { return m_colors[1]; }
    [[nodiscard]] QColor primaryContainer() const { return m_colors[2]; }
    [[nodiscard]] QColor onPrimaryContainer() const { return m_colors[3]; }
    [[nodiscard]] QColor secondary() const { return m_colors[4]; }
    [[nodiscard]] QColor onSecondary() const { return m_colors[5]; }
    [[nodiscard]] QColor secondaryContainer() const { return m_colors[6]; }
    [[nodiscard]] QColor onSecondaryContainer() const { return m_colors[7]; }
    [[nodiscard]] QColor tertiary() const { return m_colors[8]; }
    [[nodiscard]] QColor onTertiary() const { return m_colors[9]; }
    [[nodiscard]] QColor tertiaryContainer() const { return m_colors[10]; }
    [[nodiscard]] QColor onTertiaryContainer() const { return m_colors[11]; }
    [[nodiscard]] QColor error() const { return m_colors[12]; }
    [[nodiscard]] QColor onError() const { return m_colors[13]; }
    [[nodiscard]] QColor errorContainer() const { return m_colors[14]; }
    [[nodiscard]] QColor onErrorContainer() const { return m_colors[15]; }
    [[nodiscard]] QColor lightError() const { return m_lightError; }
    [[nodiscard]] QColor background() const { return m_colors[16]; }
    [[nodiscard]] QColor onBackground() const { return m_colors[17]; }
    [[nodiscard]] QColor surface() const { return m_colors[18]; }
    [[nodiscard]] QColor onSurface() const { return m_colors[19]; }
    [[nodiscard]] QColor surfaceVariant() const { return m_colors[20]; }
    [[nodiscard]] QColor onSurfaceVariant() const { return m_colors[21]; }
    [[nodiscard]] QColor outline() const { return m_colors[22]; }
    [[nodiscard]] QColor outlineVariant() const { return m_colors[23]; }
    [[nodiscard]] QColor shadow() const { return m_colors[24]; }
    [[nodiscard]] QColor scrim() const { return m_colors[25]; }
    [[nodiscard]] QColor inverseSurface() const { return m_colors[26]; }
    [[nodiscard]] QColor inverseOnSurface() const { return m_colors[27]; }
    [[nodiscard]] QColor inversePrimary() const { return m_colors[28]; }
    [[nodiscard]] QColor surfaceTint() const { return m_colors[29]; }
    [[nodiscard]] QColor surfaceDim() const { return m_colors[30]; }
    [[nodiscard]] QColor surfaceBright() const { return m_colors[31]; }
    [[nodiscard]] QColor surfaceContainerLowest() const { return m_colors[32]; }
    [[nodiscard]] QColor surfaceContainerLow() const { return m_colors[33]; }
    [[nodiscard]] QColor surfaceContainer() const { return m_colors[34]; }
    [[nodiscard]] QColor surfaceContainerHigh() const { return m_colors[35]; }
    [[nodiscard]] QColor surfaceContainerHighest() const { return m_colors[36]; }

    [[nodiscard]] QColor role(m3::Role role) const { return m_colors[static_cast<std::size_t>(role)]; }

signals:
    void changed();

private:
    void regenerate();

    QColor m_seed{0xFF2F8AF7};
    m3::Variant m_variant = m3::Variant::content;
    bool m_dark = false;
    bool m_pureBlack = false;
    std::array<QColor, m3::kRoleCount> m_colors{};
    QColor m_lightError;
};

} // namespace quorvel::widgets
