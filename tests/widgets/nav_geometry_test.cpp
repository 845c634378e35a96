// Layout, hit-area and curve rules of sheets, popups, dialogs and page transitions.
#include "widgets/nav/nav_geometry.h"

#include <gtest/gtest.h>

using quorvel::widgets::NavGeometry;

namespace {

struct SheetCase {
    const char *what;
    double area, content, maxWidth, t;
    double width, x;
};

TEST(NavGeometry, SideSheetWidthAndEdge)
{
    const SheetCase cases[] = {
        {"default width, closed", 1000, 0, 0, 0.0, 360, 1000},
        {"default width, open", 1000, 0, 0, 1.0, 360, 640},
        // Halfway in time the edge has travelled standard-decelerate(0.5) ≈ 0.89 of the width.
        {"halfway uses the eased progress", 1000, 0, 0, 0.5, 360, 1000 - 360 * 0.8907},
        {"narrow content stays flush right", 1000, 200, 0, 1.0, 200, 800},
        {"wide content is held to the maximum", 1000, 900, 480, 1.0, 480, 520},
        {"window narrower than the sheet", 300, 0, 0, 1.0, 300, 0},
    };
    for (const auto &c : cases) {
        const double w = NavGeometry::sideSheetWidth(c.content, c.maxWidth, c.area);
        EXPECT_DOUBLE_EQ(w, c.width) << c.what;
        EXPECT_NEAR(NavGeometry::sideSheetX(c.area, w, c.t), c.x, 0.5) << c.what;
    }
}

TEST(NavGeometry, BarrierRunsToAlpha8AAlongEase)
{
    EXPECT_DOUBLE_EQ(NavGeometry::barrierOpacity(0.0), 0.0);
    EXPECT_NEAR(NavGeometry::barrierOpacity(1.0), 0x8A / 255.0, 1e-9);
    // ease(0.5) ≈ 0.8024: well past the linear half.
    EXPECT_NEAR(NavGeometry::barrierOpacity(0.5), 0x8A / 255.0 * 0.8024, 2e-3);
}

struct PopupCase {
    const char *what;
    QSizeF area, popup;
    QPointF anchorTopLeft;
    QPointF topLeft;
};

TEST(NavGeometry, PopupPlacement)
{
    const PopupCase cases[] = {
        // Right edge 48 right of the anchor's left edge, top 8 above the anchor's top.
        {"free space", {1000, 800}, {200, 150}, {500, 300}, {348, 292}},
        {"anchor at the right edge keeps 16", {1000, 800}, {200, 150}, {980, 300}, {784, 292}},
        {"anchor at the bottom is moved up", {1000, 800}, {200, 150}, {500, 780}, {348, 634}},
        {"top-left corner never leaves", {1000, 800}, {200, 150}, {0, 0}, {0, 0}},
        {"offset (0, 20) is 20 lower", {1000, 800}, {200, 150}, {500, 320}, {348, 312}},
        {"wider than the area starts at the left", {150, 800}, {200, 150}, {100, 100}, {0, 92}},
        {"taller than the area starts at the top", {1000, 100}, {200, 150}, {500, 50}, {348, 0}},
    };
    for (const auto &c : cases) {
        const QPointF anchor = NavGeometry::popupAnchorPoint(c.anchorTopLeft);
        const QPointF p = NavGeometry::popupPosition(c.area, c.popup, anchor);
        EXPECT_DOUBLE_EQ(p.x(), c.topLeft.x()) << c.what;
        EXPECT_DOUBLE_EQ(p.y(), c.topLeft.y()) << c.what;
    }
}

TEST(NavGeometry, DialogContentBox)
{
    const struct {
        QSizeF view;
        QSizeF box;
    } cases[] = {
        {{1000, 800}, {300, 500}},
        {{300, 400}, {260, 360}},
        {{30, 400}, {0, 360}},
        {{1000, 20}, {300, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NavGeometry::dialogContentSize(c.view), c.box) << c.view.width() << "x" << c.view.height();
    }
}

TEST(NavGeometry, FadeAndSlideTransition)
{
    // Halfway in, the new page is still under 4 % opaque; a quarter in, it has covered about
    // two thirds of its slide.
    EXPECT_NEAR(NavGeometry::fadeAndSlideOpacity(0.5, 0.0), 0.037, 0.002);
    EXPECT_NEAR(1.0 - NavGeometry::fadeAndSlideShift(0.25, 0.0, false), 0.67, 0.01);
    // The page below moves one third of its width to the left and fades out quickly.
    EXPECT_NEAR(NavGeometry::fadeAndSlideShift(1.0, 1.0, false), -1.0 / 3.0, 1e-6);
    EXPECT_LT(NavGeometry::fadeAndSlideOpacity(1.0, 0.2), 0.5);
    EXPECT_DOUBLE_EQ(NavGeometry::fadeAndSlideOpacity(1.0, 0.0), 1.0);
    // The edge shadow only from the half on.
    EXPECT_FALSE(NavGeometry::edgeShadowVisible(0.49));
    EXPECT_TRUE(NavGeometry::edgeShadowVisible(0.5));
}

TEST(NavGeometry, OpenContainerFadeSequences)
{
    const struct {
        double v;
        bool flipped;
        double opacity;
    } cases[] = {
        {0.1, false, 0.0}, {0.2, false, 0.0}, {0.3, false, 0.5}, {0.4, false, 1.0}, {0.9, false, 1.0},
        // Closing runs v from 1 to 0: opaque for the first 20 % of the time, gone for the last 60 %.
        {0.9, true, 1.0}, {0.8, true, 1.0}, {0.7, true, 0.5}, {0.6, true, 0.0}, {0.2, true, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(NavGeometry::containerOpenOpacity(c.v, c.flipped), c.opacity, 1e-9) << c.v << " " << c.flipped;
}

} // namespace
