#pragma once
// The application's design tokens: its colour scheme, the text scale with the type
// scale and text measures at that scale, size scaling (ap/mAp), derived colours,
// colour arithmetic and the state-layer opacities. One per QML engine.

#include "widgets/color_scheme.h"
#include "widgets/measure.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

/// Registers the text faces and the icon font once per process: "Twemoji" resolves to
/// Noto Color Emoji and "JetBrainsMono" to JetBrains Mono. Returns the icon family.
QString installFonts();
/// Adds the shipped icon font to the font database without announcing the change to
/// the windows (see theme.cpp). Returns its family, or an empty text when it cannot be
/// read. installFonts() calls it once; each further call adds the font again.
QString addIconFont();

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::widgets::ColorScheme *scheme READ scheme CONSTANT)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(quorvel::widgets::Measure *measure READ measure NOTIFY textScaleChanged)
    Q_PROPERTY(QVariantMap typeScale READ typeScaleMap NOTIFY textScaleChanged)
    Q_PROPERTY(QColor darken3PrimaryContainer READ darken3PrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor darken2SecondaryContainer READ darken2SecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor navigationBackground READ navigationBackground NOTIFY colorsChanged)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString textFamily READ textFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)
    Q_PROPERTY(int headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double hoverOpacity READ hoverOpacity CONSTANT)
    Q_PROPERTY(double focusOpacity READ focusOpacity CONSTANT)
    Q_PROPERTY(double pressedOpacity READ pressedOpacity CONSTANT)
    Q_PROPERTY(double dragOpacity READ dragOpacity CONSTANT)
    Q_PROPERTY(int focusRingWidth READ focusRingWidth CONSTANT)
    Q_PROPERTY(int focusRingOffset READ focusRingOffset CONSTANT)
    Q_PROPERTY(int mobileBreakpoint READ mobileBreakpoint CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    [[nodiscard]] ColorScheme *scheme() const { return m_scheme; }
    [[nodiscard]] double textScale() const { return m_textScale; }
    /// Clamped to 0.8..1.4; a change makes a new Measure (its caches start empty).
    void setTextScale(double scale);
    [[nodiscard]] Measure *measure() const { return m_measure; }
    [[nodiscard]] QVariantMap typeScaleMap() const;
    /// One style of typeScale (bodyMedium for an unknown name): {size, line, weight, tracking}.
    /// Bindings pass the text scale so that they re-evaluate when it changes. Unlike the
    /// whole map, it measures only the style asked for: each style's natural line height
    /// loads a font of its own, and the first screen uses a few of the fifteen.
    Q_INVOKABLE [[nodiscard]] QVariantMap styleSpec(const QString &style, double textScale) const;

    [[nodiscard]] QColor darken3PrimaryContainer() const;
    [[nodiscard]] QColor darken2SecondaryContainer() const;
    /// Behind every page and its app bar: a pale blue when light, the surface when dark.
    [[nodiscard]] QColor pageBackground() const;
    /// Behind the side bar and the bottom bar: the surface, the surface container when dark.
    [[nodiscard]] QColor navigationBackground() const;
    [[nodiscard]] static QColor pageBackground(const ColorScheme &scheme);
    [[nodiscard]] static QColor navigationBackground(const ColorScheme &scheme);

    [[nodiscard]] QString iconFamily() const { return m_iconFamily; }
    [[nodiscard]] static QString textFamily() { return QStringLiteral("Roboto"); }
    [[nodiscard]] static QString monoFamily() { return QStringLiteral("JetBrainsMono"); }
    [[nodiscard]] static QString emojiFamily() { return QStringLiteral("Twemoji"); }
    /// Height of the desktop window's own title-bar area.
    [[nodiscard]] static int headerHeight() { return 40; }
    [[nodiscard]] static double hoverOpacity() { return 0.08; }
    [[nodiscard]] static double focusOpacity() { return 0.10; }
    [[nodiscard]] static double pressedOpacity() { return 0.10; }
    [[nodiscard]] static double dragOpacity() { return 0.16; }
    /// The keyboard-focus ring: its thickness and its gap outside the control's shape.
    [[nodiscard]] static int focusRingWidth() { return 3; }
    [[nodiscard]] static int focusRingOffset() { return 2; }
    /// Widths up to this are the mobile size class.
    [[nodiscard]] static int mobileBreakpoint() { return 600; }

    /// value × ((scale − 1) × 0.5 + 1); mAp never grows (factor capped at 1).
    [[nodiscard]] static double ap(double value, double scale);
    [[nodiscard]] static double mAp(double value, double scale);
    Q_INVOKABLE [[nodiscard]] double ap(double value) const { return ap(value, m_textScale); }
    Q_INVOKABLE [[nodiscard]] double mAp(double value) const { return mAp(value, m_textScale); }
    /// Height of a dashboard card spanning `rows`: rows × (ap(80) + mAp(14)) − mAp(14), at least 0.
    Q_INVOKABLE [[nodiscard]] double getWidgetHeight(int rows) const;

    /// The named alpha steps (0, 10, 15, 30, 38, 50, 60, 80) of ColorExtension.
    Q_INVOKABLE [[nodiscard]] static QColor opacity(const QColor &color, int step);
    Q_INVOKABLE [[nodiscard]] static QColor withAlpha(const QColor &color, double alpha);
    Q_INVOKABLE [[nodiscard]] static QString hex(const QColor &color);
    Q_INVOKABLE [[nodiscard]] static QColor darken(const QColor &color);
    /// Towards black on a light scheme, towards white on a dark one (of `scheme`, or the app's).
    Q_INVOKABLE [[nodiscard]] QColor blendDarken(const QColor &color, double amount,
                                                 quorvel::widgets::ColorScheme *scheme = nullptr) const;
    Q_INVOKABLE [[nodiscard]] static QString emojiRichText(const QString &text);
    /// The usage line of a subscription: {visible, progress, text}; hidden without a quota.
    Q_INVOKABLE [[nodiscard]] static QVariantMap subscriptionLine(qint64 upload, qint64 download, qint64 total,
                                                                  qint64 expire);
    /// Display label of a Qt key code for the hot-key settings; "Unknown" outside the table.
    Q_INVOKABLE [[nodiscard]] static QString keyLabel(int key);

signals:
    void textScaleChanged();
    void colorsChanged();

private:
    ColorScheme *m_scheme;
    QPointer<Measure> m_measure;
    double m_textScale = 1.0;
    mutable QHash<QString, QVariantMap> m_styleSpecs; // of the current scale
    QString m_iconFamily;
};

} // namespace quorvel::widgets
