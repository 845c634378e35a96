#pragma once
// The pin of the window header, painted by a plain item: the icon font shipped with
// the client has no pin, and a 2D canvas would set up its script context before the
// client's first frame for these few strokes.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorvel::home {

/// A drawing pin on a 20 x 20 grid (head, body widening to the collar, needle),
/// stroked 1.5 wide with round joins and, while the window is pinned, filled.
class HeaderPinGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)

public:
    explicit HeaderPinGlyph(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool filled() const { return m_filled; }
    void setFilled(bool filled);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void filledChanged();

private:
    QColor m_color = Qt::black;
    bool m_filled = false;
};

} // namespace quorvel::home
