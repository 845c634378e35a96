#include "widgets/chart_math.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace quorvel::widgets::charts {

namespace {
double logBaseInv()
{
    static const double value = 1 / std::log(10.0);
    return value;
}
} // namespace

std::vector<Point> getRenderPoints(const std::vector<Point> &points)
{
    if (points.empty())
        return {};
    double minX = points.front().x;
    double maxX = minX;
    double minY = points.front().y;
    double maxY = minY;
    for (const Point &p : points) {
        // A NaN never replaces a bound: every comparison with it is false.
        if (p.x < minX || std::isnan(minX))
            minX = std::isnan(p.x) ? minX : p.x;
        if (p.x > maxX || std::isnan(maxX))
            maxX = std::isnan(p.x) ? maxX : p.x;
        if (p.y < minY || std::isnan(minY))
            minY = std::isnan(p.y) ? minY : p.y;
        if (p.y > maxY || std::isnan(maxY))
            maxY = std::isnan(p.y) ? maxY : p.y;
    }
    auto norm = [](double v, double lo, double hi) {
        const double r = (v - lo) / (hi - lo);
        return std::isnan(r) ? 0.0 : r;
    };
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point &p : points)
        out.push_back({norm(p.x, minX, maxX), norm(p.y, minY, maxY)});
    return out;
}

std::vector<Point> getInterpolatePoints(const std::vector<Point> &previous, const std::vector<Point> &next, double t)
{
    std::vector<Point> out;
    out.reserve(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (i < previous.size()) {
            out.push_back({previous[i].x + (next[i].x - previous[i].x) * t,
                           previous[i].y + (next[i].y - previous[i].y) * t});
        } else {
            out.push_back(next[i]);
        }
    }
    return out;
}

QPainterPath getPath(const std::vector<Point> &points, const QSizeF &size)
{
    QPainterPath path;
    if (points.empty())
        return path;
    const double w = size.width();
    const double h = size.height();
    path.moveTo(points[0].x * w, (1 - points[0].y) * h);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Point &p = points[i];
        const Point &q = points[i + 1];
        path.quadTo(p.x * w, (1 - p.y) * h, (p.x + q.x) / 2 * w, (1 - (p.y + q.y) / 2) * h);
    }
    path.lineTo(points.back().x * w, (1 - points.back().y) * h);
    return path;
}

QPainterPath getAnimatedPath(const std::vector<Point> &previous, const std::vector<Point> &next, double t,
                             const QSizeF &size)
{
    return getPath(getInterpolatePoints(previous, next, t), QSizeF(size.width(), size.height() * 0.7));
}

QPainterPath getFillPath(const QPainterPath &line, const QSizeF &size)
{
    QPainterPath fill = line;
    fill.lineTo(size.width(), size.height() + 4);
    fill.lineTo(0, size.height() + 4);
    fill.closeSubpath();
    return fill;
}

std::size_t DonutChartData::hash() const
{
    return std::hash<double>{}(m_value) ^ std::hash<unsigned int>{}(m_color.rgba());
}

QString DonutChartData::debugText() const
{
    return QStringLiteral("DonutChartData{_value: %1}").arg(m_value);
}

double logTransform(double value)
{
    if (value < 0.1)
        return 0;
    return std::log(value) * logBaseInv() + 1;
}

std::vector<DonutChartData> interpolateDonut(const std::vector<DonutChartData> &oldData,
                                             const std::vector<DonutChartData> &data, double t)
{
    if (data.empty() || oldData.size() != data.size())
        return data;
    std::vector<DonutChartData> out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double from = logTransform(oldData[i].value());
        const double to = logTransform(data[i].value());
        const double s = from + (to - from) * t;
        const double value = s <= 0 ? 0 : std::pow(10.0, s - 1);
        out.emplace_back(value, data[i].color());
    }
    return out;
}

bool donutSharesDiffer(const std::vector<DonutChartData> &a, const std::vector<DonutChartData> &b, double share)
{
    if (a.size() != b.size())
        return true;
    double sumA = 0;
    double sumB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].color() != b[i].color())
            return true;
        sumA += a[i].value();
        sumB += b[i].value();
    }
    if (!(sumA > 0) || !(sumB > 0) || !std::isfinite(sumA) || !std::isfinite(sumB))
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Negated so that a NaN share counts as a difference.
        if (!(std::abs(a[i].value() / sumA - b[i].value() / sumB) < share))
            return true;
    }
    return false;
}

DonutGeometry donutGeometry(const std::vector<DonutChartData> &data, const QSizeF &size, double strokeWidth)
{
    DonutGeometry g;
    g.strokeWidth = strokeWidth;
    if (data.empty())
        return g;
    double sum = 0;
    for (const auto &d : data)
        sum += d.value();
    if (!(sum > 0))
        return g;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width() / 2, size.height() / 2);
    const double diameter = 2 * (radius - strokeWidth / 2);
    g.square = QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    // The angle one stroke width subtends, filled by the two half-width round caps of
    // neighbouring arcs, widened by a fifth so that a visible gap stays.
    g.gapRadians = 2 * 1.2 * std::asin(strokeWidth / diameter);
    const auto n = static_cast<double>(data.size());
    const double available = 2 * std::numbers::pi - n * g.gapRadians;
    double start = -std::numbers::pi / 2 + g.gapRadians / 2;
    for (const auto &d : data) {
        const double sweep = d.value() / sum * available;
        if (!(sweep > 0))
            continue;
        g.arcs.push_back({start, sweep, d.color()});
        start += sweep + g.gapRadians;
    }
    return g;
}

} // namespace quorvel::widgets::charts
