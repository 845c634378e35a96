// The segmented tab bar's layout, hit testing and thumb motion, and the charts'
// normalising, smoothing, log-scale animation and arc angles.
#include "widgets/chart_math.h"
#include "widgets/charts.h"
#include "widgets/tab_bar_geometry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace quorvel::widgets;
namespace tb = quorvel::widgets::tabbar;
namespace ch = quorvel::widgets::charts;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
} // namespace

struct LayoutCase {
    const char *name;
    int count;
    double widest, tallest, minWidth, maxWidth;
    SegmentLayout want;
};

class TabBarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TabBarLayout, EqualSegmentsWithinTheConstraints)
{
    const auto &c = GetParam();
    EXPECT_EQ(tb::layout(c.count, c.widest, c.tallest, c.minWidth, c.maxWidth), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabBarLayout,
    ::testing::Values(
        // Free width: widest content + 20 each, 1 between; at least 28 high.
        LayoutCase{"free", 3, 40, 16, 0, kInf, {60, 28, 182, 28}},
        // A wide parent spreads the segments: (302 − 2) / 3.
        LayoutCase{"fill", 3, 40, 16, 302, 302, {100, 28, 302, 28}},
        // A narrow parent squeezes them below the content: (92 − 2) / 3.
        LayoutCase{"squeezed", 3, 40, 16, 0, 92, {30, 28, 92, 28}},
        // Tall content sets the height.
        LayoutCase{"tall", 2, 10, 33, 0, kInf, {30, 33, 61, 33}},
        LayoutCase{"none", 0, 10, 10, 0, kInf, {0, 0, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

struct HitCase {
    double x;
    bool rtl;
    int want;
};

class TabBarHit : public ::testing::TestWithParam<HitCase> {};

// Three segments 60 wide at 0..60, 61..121, 122..182, separators at 60..61 and 121..122.
TEST_P(TabBarHit, PositionToSegment)
{
    const auto &c = GetParam();
    EXPECT_EQ(tb::segmentIndexForX(3, 60, c.x, c.rtl), c.want) << "x = " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Cases, TabBarHit,
                         ::testing::Values(HitCase{-30, false, 0}, HitCase{0, false, 0}, HitCase{60, false, 0},
                                           HitCase{60.5, false, 1}, // the gap belongs to the later segment
                                           HitCase{121, false, 1}, HitCase{121.5, false, 2},
                                           HitCase{500, false, 2}, // right of the control: the last
                                           HitCase{5, true, 2},    // mirrored: the first value sits right
                                           HitCase{170, true, 0}));

struct TooFarCase {
    double x, y;
    bool want;
};

class TabBarDragAway : public ::testing::TestWithParam<TooFarCase> {};

TEST_P(TabBarDragAway, FiftyPixelsOutsideTheBox)
{
    const auto &c = GetParam();
    EXPECT_EQ(tb::hasDraggedTooFar(182, 28, c.x, c.y), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabBarDragAway,
                         ::testing::Values(TooFarCase{91, 14, false}, TooFarCase{-50, 14, false},
                                           TooFarCase{-50.5, 14, true}, TooFarCase{232, 14, false},
                                           TooFarCase{91, 79, true}, TooFarCase{-35, -35, false},
                                           TooFarCase{-36, -36, true}));

TEST(TabBarThumb, ShrinksTowardsTheOuterEdgeAtTheEndsAndTheCentreBetween)
{
    const QRectF first = tb::thumbTarget(0, 60, 28);
    EXPECT_EQ(first, QRectF(-1, 0, 62, 28));
    // Leftmost: the left edge stays.
    const QRectF a = tb::scaledThumb(first, 0.95, 0, 3);
    EXPECT_NEAR(a.left(), -1, 1e-9);
    EXPECT_NEAR(a.width(), 62 * 0.95, 1e-9);
    EXPECT_NEAR(a.height(), 28 * 0.95, 1e-9);
    EXPECT_NEAR(a.center().y(), 14, 1e-9);
    // Rightmost: the right edge stays.
    const QRectF last = tb::thumbTarget(2, 60, 28);
    EXPECT_EQ(last, QRectF(121, 0, 62, 28));
    EXPECT_NEAR(tb::scaledThumb(last, 0.95, 2, 3).right(), 183, 1e-9);
    // In between: about the centre.
    const QRectF mid = tb::thumbTarget(1, 60, 28);
    EXPECT_NEAR(tb::scaledThumb(mid, 0.95, 1, 3).center().x(), mid.center().x(), 1e-9);
    // Unscaled stays put.
    EXPECT_EQ(tb::scaledThumb(mid, 1, 1, 3), mid);
}

TEST(TabBarThumb, MovedIntoBoundsOfTheChildren)
{
    EXPECT_FALSE(tb::moveThumbRectInBound(std::nullopt, 3, 60, 28).has_value());
    const auto r = tb::moveThumbRectInBound(QRectF(-10, 5, 300, 10), 3, 60, 28);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QRectF(QPointF(-1, 0), QPointF(183, 28)));
}

TEST(TabBarThumb, CriticallyDampedSpring)
{
    EXPECT_EQ(tb::springValue(0), 0);
    // x = 1 − (1 + ωt)e^(−ωt), ω = 22.44.
    EXPECT_NEAR(tb::springValue(0.05), 1 - (1 + 1.122) * std::exp(-1.122), 1e-9);
    EXPECT_NEAR(tb::springValue(0.1), 0.6560, 1e-3);
    // Never overshoots, rises monotonically.
    double last = 0;
    for (int ms = 1; ms <= 1000; ++ms) {
        const double v = tb::springValue(ms / 1000.0);
        ASSERT_GE(v, last);
        ASSERT_LE(v, 1.0);
        last = v;
    }
    // Settles (0.001 in place and speed) a little after the 412 ms of the controller.
    const double settle = tb::springSettleSeconds();
    EXPECT_GT(settle, 0.412);
    EXPECT_LT(settle, 0.7);
    EXPECT_GT(tb::springValue(settle), 0.999);
}

TEST(TabBarThumb, TweenStartsWhereTheThumbIsAndRetargetsWithoutAJump)
{
    ThumbTween tween;
    const QRectF a = tb::thumbTarget(0, 60, 28);
    const QRectF b = tb::thumbTarget(1, 60, 28);
    const QRectF c = tb::thumbTarget(2, 60, 28);
    // At rest the thumb sits on its target.
    EXPECT_EQ(tween.paint(a, 0, false, 3, 60, 28), a);
    // Slide to b: halfway at controller value 0.5.
    tween.drop();
    const QRectF half = tween.paint(b, 0.5, true, 3, 60, 28);
    EXPECT_NEAR(half.left(), (a.left() + b.left()) / 2, 1e-9);
    // Retarget to c at 0.5: the new tween starts from the present place ...
    const QRectF same = tween.paint(c, 0.5, true, 3, 60, 28);
    EXPECT_NEAR(same.left(), half.left(), 1e-9);
    // ... and covers the rest over the interval 0.5 .. 1, ending with the controller.
    EXPECT_NEAR(tween.paint(c, 0.75, true, 3, 60, 28).left(), (half.left() + c.left()) / 2, 1e-9);
    EXPECT_NEAR(tween.paint(c, 1, true, 3, 60, 28).left(), c.left(), 1e-9);
    // Once the controller stops the tween is dropped and the target shown.
    EXPECT_EQ(tween.paint(c, 1, false, 3, 60, 28), c);
}

TEST(TabBarGeometryObject, HighlightSlidesAndNoneHidesTheThumb)
{
    TabBarGeometry g;
    g.setCount(3);
    g.setWidestContent(40);
    g.setTallestContent(16);
    g.setHighlightedIndex(0);
    EXPECT_TRUE(g.hasThumb());
    EXPECT_EQ(g.thumbRect(), QRectF(-1, 0, 62, 28));
    g.slideTo(2);
    EXPECT_EQ(g.thumbRect(), QRectF(-1, 0, 62, 28)); // value 0: still where it was
    g.setControllerValue(0.5);
    EXPECT_NEAR(g.thumbRect().left(), 60, 1e-9);
    g.setRunning(false);
    EXPECT_EQ(g.thumbRect(), QRectF(121, 0, 62, 28));
    g.setHighlightedIndex(-1);
    EXPECT_FALSE(g.hasThumb());
    EXPECT_EQ(g.indexForX(130), 2);
}

// ---------------------------------------------------------------------------
// Charts

TEST(LineChartMath, NormalisesEachAxisByItsBounds)
{
    EXPECT_TRUE(ch::getRenderPoints({}).empty());
    const auto pts = ch::getRenderPoints({{10, 5}, {20, 15}, {30, 10}});
    ASSERT_EQ(pts.size(), 3U);
    EXPECT_DOUBLE_EQ(pts[0].x, 0);
    EXPECT_DOUBLE_EQ(pts[1].x, 0.5);
    EXPECT_DOUBLE_EQ(pts[2].x, 1);
    EXPECT_DOUBLE_EQ(pts[0].y, 0);
    EXPECT_DOUBLE_EQ(pts[1].y, 1);
    EXPECT_DOUBLE_EQ(pts[2].y, 0.5);
    // A flat series: every y is 0 (0 / 0 becomes 0), so the line lies at the 70 % mark.
    const auto flat = ch::getRenderPoints({{0, 7}, {1, 7}, {2, 7}});
    for (const auto &p : flat)
        EXPECT_EQ(p.y, 0);
    const QPainterPath line = ch::getAnimatedPath(flat, flat, 1, QSizeF(200, 100));
    EXPECT_DOUBLE_EQ(line.boundingRect().top(), 70);
    EXPECT_DOUBLE_EQ(line.boundingRect().bottom(), 70);
}

TEST(LineChartMath, InterpolationKeepsExtraPointsInPlace)
{
    const std::vector<ch::Point> prev{{0, 0}, {1, 1}};
    const std::vector<ch::Point> next{{0, 1}, {0.5, 0}, {1, 0.5}};
    const auto mid = ch::getInterpolatePoints(prev, next, 0.5);
    ASSERT_EQ(mid.size(), 3U);
    EXPECT_DOUBLE_EQ(mid[0].y, 0.5);
    EXPECT_DOUBLE_EQ(mid[1].x, 0.75);
    EXPECT_DOUBLE_EQ(mid[1].y, 0.5);
    EXPECT_DOUBLE_EQ(mid[2].x, 1); // no previous third point: at its final place
    EXPECT_DOUBLE_EQ(mid[2].y, 0.5);
    EXPECT_TRUE(ch::getInterpolatePoints(prev, {}, 0.3).empty());
}

TEST(LineChartMath, PathPassesTheEndsAndMidpoints)
{
    const std::vector<ch::Point> pts{{0, 0}, {0.5, 1}, {1, 0}};
    const QPainterPath path = ch::getPath(pts, QSizeF(100, 50));
    // Start, one quadratic segment (two elements: control, end), closing line.
    ASSERT_EQ(path.elementCount(), 5);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 50));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(75, 25)); // the midpoint of points 1 and 2
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(100, 50));
    const QPainterPath fill = ch::getFillPath(path, QSizeF(100, 50));
    EXPECT_DOUBLE_EQ(fill.boundingRect().bottom(), 54); // 4 below the bottom edge
    EXPECT_TRUE(ch::getPath({}, QSizeF(10, 10)).isEmpty());
}

TEST(DonutChartMath, DataHoldsValuePlusOneAndComparesByValueAndColour)
{
    const ch::DonutChartData a(0, Qt::red);
    EXPECT_EQ(a.value(), 1);
    EXPECT_EQ(a, ch::DonutChartData(0, Qt::red));
    EXPECT_FALSE(a == ch::DonutChartData(0, Qt::blue));
    const ch::DonutChartData nan(std::nan(""), Qt::red);
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(a.debugText(), QStringLiteral("DonutChartData{_value: 1}"));
}

struct LogCase {
    double v, want;
};
class DonutLog : public ::testing::TestWithParam<LogCase> {};
TEST_P(DonutLog, Transform)
{
    EXPECT_NEAR(ch::logTransform(GetParam().v), GetParam().want, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Cases, DonutLog,
                         ::testing::Values(LogCase{-5, 0}, LogCase{0.09, 0}, LogCase{0.1, 0}, LogCase{1, 1},
                                           LogCase{10, 2}, LogCase{1000, 4}));

TEST(DonutChartMath, InterpolatesOnTheLogScale)
{
    const std::vector<ch::DonutChartData> from{{9, Qt::red}, {999, Qt::green}};    // hold 10 and 1000
    const std::vector<ch::DonutChartData> to{{999, Qt::blue}, {9, Qt::yellow}};    // hold 1000 and 10
    const auto mid = ch::interpolateDonut(from, to, 0.5);
    ASSERT_EQ(mid.size(), 2U);
    // log: 2 → 4 at ½ is 3, so 100, stored as 101; colours of the new data.
    EXPECT_NEAR(mid[0].value(), 101, 1e-9);
    EXPECT_NEAR(mid[1].value(), 101, 1e-9);
    EXPECT_EQ(mid[0].color(), QColor(Qt::blue));
    // Ends: the old data at 0 (plus the constructor's 1), the new at 1.
    EXPECT_NEAR(ch::interpolateDonut(from, to, 1)[0].value(), 1001, 1e-9);
    // Another length: the new data as they are.
    const std::vector<ch::DonutChartData> three{{1, Qt::red}, {2, Qt::red}, {3, Qt::red}};
    EXPECT_EQ(ch::interpolateDonut(from, three, 0.5), three);
}

TEST(DonutChartMath, ArcsLeaveGapsAndStartJustAfterTheTop)
{
    // One segment: one arc of 2π − g starting at −π/2 + g/2.
    const auto one = ch::donutGeometry({{5, Qt::red}}, QSizeF(100, 80), 10);
    const double d = 2 * (40 - 5);
    EXPECT_EQ(one.square, QRectF(50 - d / 2, 40 - d / 2, d, d));
    const double g = 2 * 1.2 * std::asin(10 / d);
    EXPECT_NEAR(one.gapRadians, g, 1e-12);
    ASSERT_EQ(one.arcs.size(), 1U);
    EXPECT_NEAR(one.arcs[0].startRadians, -kPi / 2 + g / 2, 1e-12);
    EXPECT_NEAR(one.arcs[0].sweepRadians, 2 * kPi - g, 1e-12);

    // Zero-valued segments still draw (each holds 1): shares 1 : 1 : 2.
    const auto three = ch::donutGeometry({{0, Qt::red}, {0, Qt::green}, {1, Qt::blue}}, QSizeF(100, 100), 10);
    ASSERT_EQ(three.arcs.size(), 3U);
    const double avail = 2 * kPi - 3 * three.gapRadians;
    EXPECT_NEAR(three.arcs[0].sweepRadians, avail / 4, 1e-12);
    EXPECT_NEAR(three.arcs[2].sweepRadians, avail / 2, 1e-12);
    EXPECT_NEAR(three.arcs[1].startRadians,
                three.arcs[0].startRadians + three.arcs[0].sweepRadians + three.gapRadians, 1e-12);
    // The last arc ends a half gap before the top.
    EXPECT_NEAR(three.arcs[2].startRadians + three.arcs[2].sweepRadians, 3 * kPi / 2 - three.gapRadians / 2, 1e-12);

    EXPECT_TRUE(ch::donutGeometry({}, QSizeF(100, 100), 10).arcs.empty());
    // A segment of −1 holds 0 and is skipped; the sum of −2 + 1 … stays positive here.
    const auto skipped = ch::donutGeometry({{-1, Qt::red}, {3, Qt::green}}, QSizeF(100, 100), 10);
    ASSERT_EQ(skipped.arcs.size(), 1U);
    EXPECT_EQ(skipped.arcs[0].color, QColor(Qt::green));
    EXPECT_NEAR(skipped.arcs[0].startRadians, -kPi / 2 + skipped.gapRadians / 2, 1e-12);
    // A sum that is not positive draws nothing.
    EXPECT_TRUE(ch::donutGeometry({{-1, Qt::red}}, QSizeF(100, 100), 10).arcs.empty());
}

TEST(DonutChartMath, SharesDifferByTheGivenPartOfTheRing)
{
    using D = std::vector<ch::DonutChartData>;
    struct Case { const char *name; D a, b; double share; bool differ; };
    const double nan = std::nan("");
    const Case cases[] = {
        {"equal", {{1000, Qt::red}, {5000, Qt::blue}}, {{1000, Qt::red}, {5000, Qt::blue}}, 0.001, false},
        {"same shares, larger totals", {{9, Qt::red}, {49, Qt::blue}}, {{19, Qt::red}, {99, Qt::blue}}, 0.001, false},
        {"drift below the step", {{1000, Qt::red}, {5000, Qt::blue}}, {{1001, Qt::red}, {5003, Qt::blue}}, 0.001, false},
        {"drift above the step", {{1000, Qt::red}, {5000, Qt::blue}}, {{1100, Qt::red}, {5000, Qt::blue}}, 0.001, true},
        {"another colour", {{1000, Qt::red}, {5000, Qt::blue}}, {{1000, Qt::green}, {5000, Qt::blue}}, 0.5, true},
        {"another count", {{1000, Qt::red}}, {{1000, Qt::red}, {0, Qt::blue}}, 0.5, true},
        {"both empty", {}, {}, 0.5, true},
        {"a NaN", {{nan, Qt::red}, {5000, Qt::blue}}, {{1000, Qt::red}, {5000, Qt::blue}}, 0.5, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ch::donutSharesDiffer(c.a, c.b, c.share), c.differ) << c.name;
        EXPECT_EQ(ch::donutSharesDiffer(c.b, c.a, c.share), c.differ) << c.name << " (swapped)";
    }
}

// At rest the totals keep growing by a little: equal data or a drift no eye sees must
// not start the move, whose frames would keep the window drawing.
TEST(DonutChartItem, MovesOnlyWhenASegmentsShareVisiblyChanges)
{
    const auto data = [](double up, double down) {
        return QVariantList{QVariantMap{{QStringLiteral("value"), up}, {QStringLiteral("color"), QColor(Qt::red)}},
                            QVariantMap{{QStringLiteral("value"), down}, {QStringLiteral("color"), QColor(Qt::blue)}}};
    };
    DonutChart chart;
    chart.setSize(QSizeF(100, 100));
    chart.setChartData(data(1000, 5000));
    QSignalSpy progress(&chart, &DonutChart::progressChanged);
    QSignalSpy given(&chart, &DonutChart::chartDataChanged);
    chart.setChartData(data(1000, 5000));
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(given.count(), 0);
    chart.setChartData(data(1001, 5003));
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(given.count(), 1);
    // The drift is drawn at once: the arcs are those of a chart given the new data first.
    DonutChart fresh;
    fresh.setSize(QSizeF(100, 100));
    fresh.setChartData(data(1001, 5003));
    EXPECT_EQ(chart.arcs(), fresh.arcs());
    chart.setChartData(data(3000, 5000));
    EXPECT_GE(progress.count(), 1);
    EXPECT_DOUBLE_EQ(chart.progress(), 0);
}
