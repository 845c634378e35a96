#include "widgets/picture_item.h"

#include <QPainter>

namespace quorvel::widgets {

PictureItem::PictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PictureItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Only local pictures: "qrc:/x" reads as ":/x", "file:" as its path.
    QString path;
    if (source.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + source.path();
    else if (source.isLocalFile())
        path = source.toLocalFile();
    else if (source.scheme().isEmpty())
        path = source.path();
    m_image = path.isEmpty() ? QImage() : QImage(path);
    emit sourceChanged();
    update();
}

void paintFittedImage(QPainter *painter, const QImage &image, QSizeF size)
{
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
    const QRectF target(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

void PictureItem::paint(QPainter *painter)
{
    paintFittedImage(painter, m_image, size());
}

} // namespace quorvel::widgets

#include "moc_picture_item.cpp"
