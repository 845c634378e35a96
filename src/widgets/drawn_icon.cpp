#include "widgets/drawn_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quorvel::widgets {

QByteArray drawnIconSvg(const QString &path, const QColor &color)
{
    QString escaped = path.toHtmlEscaped();
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                          "<path fill-rule=\"evenodd\" fill=\"rgb(%1,%2,%3)\" fill-opacity=\"%4\" d=\"%5\"/></svg>")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF())
        .arg(escaped)
        .toUtf8();
}

DrawnIcon::DrawnIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DrawnIcon::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
    update();
}

void DrawnIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DrawnIcon::paint(QPainter *painter)
{
    if (m_path.isEmpty())
        return;
    QSvgRenderer renderer(drawnIconSvg(m_path, m_color));
    if (renderer.isValid())
        renderer.render(painter, QRectF(0, 0, width(), height()));
}

} // namespace quorvel::widgets

#include "moc_drawn_icon.cpp"
