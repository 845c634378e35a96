#pragma once
// What the pixel tests share: finding items, reading the colour under a point of an item
// in a grabbed window, comparing colours within a tolerance, and blending.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quorvel::widgets::pixels {

// Repeater-made items are visual children only, so the search walks the item tree.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The colour at a point given in the item's own coordinates (device pixel ratio 1 under Xvfb).
inline QColor pixelAt(const QImage &image, const QQuickItem *item, QPointF local)
{
    const QPointF p = item->mapToScene(local);
    return QColor(image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
}

inline int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

inline void expectNear(const QColor &actual, const QColor &expected, const std::string &what, int tolerance = 3)
{
    EXPECT_LE(distance(actual, expected), tolerance)
        << what << ": got " << actual.name().toStdString() << ", want " << expected.name().toStdString();
}

// `top` at `alpha` over an opaque `bottom`.
inline QColor over(const QColor &top, double alpha, const QColor &bottom)
{
    return QColor::fromRgbF(top.redF() * alpha + bottom.redF() * (1 - alpha),
                            top.greenF() * alpha + bottom.greenF() * (1 - alpha),
                            top.blueF() * alpha + bottom.blueF() * (1 - alpha));
}

inline QColor over(const QColor &top, const QColor &bottom)
{
    return over(top, top.alphaF(), bottom);
}

} // namespace quorvel::widgets::pixels
