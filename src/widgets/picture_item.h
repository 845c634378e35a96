#pragma once
// A picture from a file or the resources, fitted into the item and centred, painted into
// the item's own texture. Qt Quick's Image keeps the picture's texture with its pixmap
// data, and a picture still on screen when the client ends was never freed; this item's
// texture goes with the item.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

/// Draws `image` into a box of `size` at the origin, scaled to fit and centred.
void paintFittedImage(QPainter *painter, const QImage &image, QSizeF size);

class PictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// A `qrc:` or `file:` address (a bare path works too); read when set.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    /// The picture could be read.
    Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged)

public:
    explicit PictureItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] bool ready() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();

private:
    QUrl m_source;
    QImage m_image;
};

} // namespace quorvel::widgets
