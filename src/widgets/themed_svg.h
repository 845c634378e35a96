#pragma once
// The empty-state illustrations: SVG assets drawn in four placeholder colours that are
// swapped for the colours of the current scheme before the picture is drawn.

#include "widgets/color_scheme.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

/// Lower-case RRGGBB of an opaque colour (the ARGB value in hex without its alpha digits).
[[nodiscard]] QString colorToHex(const QColor &color);
/// Replaces, in this order and case-sensitively, #E8DEF8 (secondary container), #6750A4
/// (primary), #FDF7FF (surface) and #C4C7C5 (outline variant).
[[nodiscard]] QString themeSvgText(QString text, const QColor &secondaryContainer, const QColor &primary,
                                   const QColor &surface, const QColor &outlineVariant);

class ThemedSvg : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(quorvel::widgets::ColorScheme *scheme READ scheme WRITE setScheme NOTIFY schemeChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    explicit ThemedSvg(QQuickItem *parent = nullptr);

    [[nodiscard]] QString source() const { return m_source; }
    /// A resource or file path ("qrc:" URLs are accepted).
    void setSource(const QString &source);
    [[nodiscard]] ColorScheme *scheme() const { return m_scheme; }
    void setScheme(ColorScheme *scheme);
    [[nodiscard]] bool failed() const { return m_failed; }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void schemeChanged();
    void failedChanged();

private:
    void reload();

    QString m_source;
    QString m_text; // read once per source
    QPointer<ColorScheme> m_scheme;
    QSvgRenderer m_renderer;
    bool m_failed = false;
};

} // namespace quorvel::widgets
