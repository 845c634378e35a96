#pragma once
// Keyboard focus as a person sees it: a control focused as the Tab key does it must look
// different from the same control unfocused, with its state layer at the focus opacity
// over what lay there before and its focus ring drawn in the ring's colour, at least 3:1
// against what the ring covers.

#include "pixel_contrast.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quorvel::testing {

// Breadth first: the control's own part lies nearer than the parts of controls inside it
// (the delete button of a chip has its own state layer and ring).
template <typename Match>
QQuickItem *findNearest(QQuickItem *item, Match match)
{
    QList<QQuickItem *> level{item};
    while (!level.isEmpty()) {
        QList<QQuickItem *> next;
        for (QQuickItem *candidate : level) {
            if (match(candidate))
                return candidate;
            next += candidate->childItems();
        }
        level = next;
    }
    return nullptr;
}

inline QQuickItem *findFocusPart(QQuickItem *item, const char *property)
{
    return findNearest(item, [property](QQuickItem *candidate) { return candidate->property(property).isValid(); });
}

inline QQuickItem *findFocusRing(QQuickItem *item)
{
    return findNearest(item, [](QQuickItem *candidate) { return candidate->objectName() == QLatin1String("focusRing"); });
}

inline int colourDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

inline QColor blend(const QColor &top, double alpha, const QColor &bottom)
{
    return QColor::fromRgbF(top.redF() * alpha + bottom.redF() * (1 - alpha),
                            top.greenF() * alpha + bottom.greenF() * (1 - alpha),
                            top.blueF() * alpha + bottom.blueF() * (1 - alpha));
}

// `layerPoint` is a point of the control (its own coordinates) where only the state layer
// lies over the background: no label, icon or ring. The focus is taken away afterwards.
inline void expectVisibleFocus(QQuickWindow *window, QQuickItem *control, QPointF layerPoint, double focusOpacity,
                               const std::string &what)
{
    ASSERT_NE(control, nullptr) << what;
    QQuickItem *ring = findFocusRing(control);
    ASSERT_NE(ring, nullptr) << what << ": no focus ring";
    QQuickItem *layer = findFocusPart(control, "stateColor");
    ASSERT_NE(layer, nullptr) << what << ": no state layer";

    auto pixel = [](const QImage &image, QQuickItem *item, QPointF local) {
        const QPointF p = item->mapToScene(local);
        return QColor(image.pixel(int(p.x()), int(p.y())));
    };
    // The middle of the ring's left side, and the spot of the state layer.
    const QPointF ringPoint(1.5, ring->height() / 2);
    const QImage before = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(ring->isVisible()) << what << ": ring without focus";

    control->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(control->property("visualFocus").toBool()) << what;
    const QColor ringColour = ring->property("borderColor").value<QColor>();
    const QColor layerColour = layer->property("stateColor").value<QColor>();
    const QColor under = pixel(before, control, layerPoint);
    const QColor expected = blend(layerColour, focusOpacity, under);
    // The state layer fades in; on a loaded machine the fade can take longer than it
    // should, so the picture is taken again until it settles (at most 5 s).
    QImage after;
    QElapsedTimer settling;
    settling.start();
    do {
        QTest::qWait(50);
        after = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    } while ((colourDistance(pixel(after, control, layerPoint), expected) > 3
              || colourDistance(pixel(after, ring, ringPoint), ringColour) > 3)
             && settling.elapsed() < 5000);

    const QColor ringBefore = pixel(before, ring, ringPoint);
    const QColor ringAfter = pixel(after, ring, ringPoint);
    EXPECT_LE(colourDistance(ringAfter, ringColour), 3)
        << what << ": ring " << ringAfter.name().toStdString() << ", want " << ringColour.name().toStdString();
    EXPECT_GE(contrastRatio(ringAfter, ringBefore), 3.0)
        << what << ": ring " << ringAfter.name().toStdString() << " over " << ringBefore.name().toStdString();

    const QColor got = pixel(after, control, layerPoint);
    EXPECT_LE(colourDistance(got, expected), 3) << what << ": state layer " << got.name().toStdString() << " over "
                                                << under.name().toStdString() << ", want "
                                                << expected.name().toStdString();
    EXPECT_NE(got, under) << what << ": the focused control looks the same";

    control->setFocus(false);
    window->contentItem()->forceActiveFocus();
    QTest::qWait(300);
}

} // namespace quorvel::testing
