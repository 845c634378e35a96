#pragma once
// The arithmetic of the line and donut charts, apart from their items so that a table
// test can pin down the normalising, the smoothing path, the log-scale animation and
// the arc angles.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace quorvel::widgets::charts {

/// One point of a series. No equality of its own: a new series is told by identity.
struct Point {
    double x = 0;
    double y = 0;
};

/// Every point mapped into 0..1 on both axes by the series' own bounds; a degenerate
/// axis (all values equal) maps to 0.
[[nodiscard]] std::vector<Point> getRenderPoints(const std::vector<Point> &points);
/// Index by index from the previous to the next series; points the previous series lacks
/// stand at their final places at once.
[[nodiscard]] std::vector<Point> getInterpolatePoints(const std::vector<Point> &previous,
                                                      const std::vector<Point> &next, double t);
/// A curve through the midpoints pulled towards the data points; y = 1 is the top.
[[nodiscard]] QPainterPath getPath(const std::vector<Point> &points, const QSizeF &size);
/// The line laid out in the top 70 % of the chart at progress t.
[[nodiscard]] QPainterPath getAnimatedPath(const std::vector<Point> &previous, const std::vector<Point> &next,
                                           double t, const QSizeF &size);
/// The line closed down to 4 below the bottom edge.
[[nodiscard]] QPainterPath getFillPath(const QPainterPath &line, const QSizeF &size);

/// One donut segment. The constructor stores value + 1, so every segment, even one of
/// value 0 and every intermediate one of the animation, keeps a visible share.
class DonutChartData
{
public:
    DonutChartData(double value, QColor color) : m_value(value + 1), m_color(color) {}
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// NaN equals nothing, as double comparison has it.
    bool operator==(const DonutChartData &o) const { return m_value == o.m_value && m_color == o.m_color; }
    [[nodiscard]] std::size_t hash() const;
    [[nodiscard]] QString debugText() const;

private:
    double m_value;
    QColor m_color;
};

/// 0 below 0.1, else log10(v) + 1 (a NaN takes the logarithm).
[[nodiscard]] double logTransform(double value);
/// The donut at progress t on the log scale; data of another length than the old data
/// (or none) are shown as they are.
[[nodiscard]] std::vector<DonutChartData> interpolateDonut(const std::vector<DonutChartData> &oldData,
                                                          const std::vector<DonutChartData> &data, double t);
/// Whether some segment's share of the ring differs between the two by at least `share`
/// (0..1). Another count or another colour of a segment always counts, as do sums that
/// give no shares.
[[nodiscard]] bool donutSharesDiffer(const std::vector<DonutChartData> &a, const std::vector<DonutChartData> &b,
                                     double share);

struct DonutArc {
    double startRadians = 0; ///< clockwise from three o'clock, as the screen's y axis runs
    double sweepRadians = 0;
    QColor color;
};
struct DonutGeometry {
    QRectF square;          ///< the circle the arcs run on (diameter d)
    double strokeWidth = 0;
    double gapRadians = 0;
    std::vector<DonutArc> arcs;
};
/// The ring for a canvas of `size` with stroke `strokeWidth`: the outer edge touches the
/// smaller side, a gap slightly wider than the round caps separates the segments, and the
/// first segment starts just after the top. Empty data or a zero sum give no arcs.
[[nodiscard]] DonutGeometry donutGeometry(const std::vector<DonutChartData> &data, const QSizeF &size,
                                          double strokeWidth);

} // namespace quorvel::widgets::charts
