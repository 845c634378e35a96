#include "views/home/header_pin_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace quorvel::home {

HeaderPinGlyph::HeaderPinGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HeaderPinGlyph::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void HeaderPinGlyph::setFilled(bool filled)
{
    if (m_filled == filled)
        return;
    m_filled = filled;
    emit filledChanged();
    update();
}

void HeaderPinGlyph::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Drawn on the 20 x 20 grid the glyph was designed on, centred in the item.
    painter->translate((width() - 20) / 2, (height() - 20) / 2);
    QPainterPath head;
    head.addPolygon(QPolygonF({{7, 3}, {13, 3}, {12, 5}, {12, 9}, {15, 12}, {5, 12}, {8, 9}, {8, 5}}));
    head.closeSubpath();
    if (m_filled)
        painter->fillPath(head, m_color);
    const QPen pen(m_color, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter->strokePath(head, pen);
    QPainterPath needle;
    needle.moveTo(10, 12);
    needle.lineTo(10, 18);
    painter->strokePath(needle, pen);
}

} // namespace quorvel::home

#include "moc_header_pin_glyph.cpp"
