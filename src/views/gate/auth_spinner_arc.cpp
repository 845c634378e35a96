#include "views/gate/auth_spinner_arc.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace quorvel::gate {

AuthSpinnerArc::AuthSpinnerArc(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AuthSpinnerArc::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void AuthSpinnerArc::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(m_strokeWidth, width))
        return;
    m_strokeWidth = width;
    emit strokeWidthChanged();
    update();
}

void AuthSpinnerArc::paint(QPainter *painter)
{
    const qreal radius = std::min(width(), height()) / 2 - m_strokeWidth;
    if (radius <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Clockwise on screen, as a canvas arc from 0 to 1.5 pi: a negative sweep here.
    QPainterPath arc;
    arc.arcMoveTo(circle, 0);
    arc.arcTo(circle, 0, -270);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(arc, QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
}

} // namespace quorvel::gate

#include "moc_auth_spinner_arc.cpp"
