#pragma once
// Text metrics of the Material 3 type scale at one text scale. Line heights are whole
// pixels (round(line × scale), or the face's natural height where that is taller) and
// match what M3Text renders, so list screens can
// precompute row heights that never drift from the painted ones.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

namespace quorvel::widgets {

struct TextStyleSpec {
    const char *name;
    int size;   // px at scale 1
    int line;   // px at scale 1
    int weight; // CSS weight
    double tracking;
};

/// The M3 type scale. titleLarge uses a 30-px line: Roboto's natural 29 px does not fit 28.
[[nodiscard]] std::span<const TextStyleSpec> typeScale();
[[nodiscard]] std::optional<TextStyleSpec> textStyle(const QString &name);

class Measure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme.measure is made by the theme")
    Q_PROPERTY(double textScale READ textScale CONSTANT)
    Q_PROPERTY(int bodySmallHeight READ bodySmallHeight CONSTANT)
    Q_PROPERTY(int bodyMediumHeight READ bodyMediumHeight CONSTANT)
    Q_PROPERTY(int bodyLargeHeight READ bodyLargeHeight CONSTANT)
    Q_PROPERTY(int labelSmallHeight READ labelSmallHeight CONSTANT)
    Q_PROPERTY(int titleSmallHeight READ titleSmallHeight CONSTANT)
    Q_PROPERTY(int titleMediumHeight READ titleMediumHeight CONSTANT)

public:
    explicit Measure(double textScale, QObject *parent = nullptr);

    [[nodiscard]] double textScale() const { return m_textScale; }
    /// Pixel size and line height of a named style at this scale; 0 for an unknown name.
    Q_INVOKABLE [[nodiscard]] int fontSize(const QString &style) const;
    Q_INVOKABLE [[nodiscard]] int lineHeight(const QString &style) const;
    /// The font of a named style at this scale (Roboto, the style's weight).
    Q_INVOKABLE [[nodiscard]] QFont font(const QString &style) const;
    /// The height of one line of text in a free font: ceil(QFontMetricsF::height()).
    Q_INVOKABLE [[nodiscard]] static int naturalHeight(const QFont &font);
    /// True when `text` laid out at `width` needs more than `maxLines` lines; never with maxLines ≤ 0.
    Q_INVOKABLE [[nodiscard]] static bool computeTextIsOverflow(const QString &text, const QFont &font, int maxLines,
                                                                double width);

    [[nodiscard]] int bodySmallHeight() const { return cached(QStringLiteral("bodySmall")); }
    [[nodiscard]] int bodyMediumHeight() const { return cached(QStringLiteral("bodyMedium")); }
    [[nodiscard]] int bodyLargeHeight() const { return cached(QStringLiteral("bodyLarge")); }
    [[nodiscard]] int labelSmallHeight() const { return cached(QStringLiteral("labelSmall")); }
    [[nodiscard]] int titleSmallHeight() const { return cached(QStringLiteral("titleSmall")); }
    [[nodiscard]] int titleMediumHeight() const { return cached(QStringLiteral("titleMedium")); }
    /// How many one-line heights were computed (each is computed once per Measure).
    [[nodiscard]] int computeCount() const { return m_computeCount; }

private:
    [[nodiscard]] int cached(const QString &style) const;

    double m_textScale;
    mutable QHash<QString, int> m_cache;
    mutable int m_computeCount = 0;
};

} // namespace quorvel::widgets
