#pragma once
// The arc of the sign-in spinner, painted by a plain item: the same strokes as a
// 2D canvas, without the canvas's script context, which the loading page would
// otherwise set up before the client's first frame (and every sign-in button
// would hold one, hidden).

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorvel::gate {

/// Three quarters of a circle, clockwise from three o'clock, stroked with round
/// caps inside the item's square; the page turns it.
class AuthSpinnerArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit AuthSpinnerArc(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void strokeWidthChanged();

private:
    QColor m_color = Qt::black;
    qreal m_strokeWidth = 2.8;
};

} // namespace quorvel::gate
