#pragma once
// An icon the font lacks, drawn from its outline: an SVG path on a 24 x 24 grid, filled
// even-odd in one colour, painted at once on the GUI thread. (Drawn through an image
// address instead, each icon went through the image loader's thread, and a load still
// running when the last window closed was never freed.)

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

/// The SVG document of one drawn icon: `path` filled even-odd in `color`.
[[nodiscard]] QByteArray drawnIconSvg(const QString &path, const QColor &color);

class DrawnIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit DrawnIcon(QQuickItem *parent = nullptr);

    [[nodiscard]] QString path() const { return m_path; }
    void setPath(const QString &path);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void pathChanged();
    void colorChanged();

private:
    QString m_path;
    QColor m_color = Qt::black;
};

} // namespace quorvel::widgets
