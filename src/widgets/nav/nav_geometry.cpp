#include "widgets/nav/nav_geometry.h"

#include "widgets/motion.h"

#include <QEasingCurve>
#include <QMetaEnum>

#include <algorithm>

namespace quorvel::widgets {

namespace {
double cubic(double x1, double y1, double x2, double y2, double t)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment({x1, y1}, {x2, y2}, {1.0, 1.0});
    return easing.valueForProgress(std::clamp(t, 0.0, 1.0));
}
QEasingCurve cubicCurve(double x1, double y1, double x2, double y2)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment({x1, y1}, {x2, y2}, {1.0, 1.0});
    return easing;
}
double linearToEaseOut(double t) { return cubic(0.35, 0.91, 0.33, 0.97, t); }
double easeInToLinear(double t) { return cubic(0.67, 0.03, 0.65, 0.09, t); }
double easeOutExpo(double t) { return cubic(0.19, 1.0, 0.22, 1.0, t); }
} // namespace

NavGeometry::NavGeometry(QObject *parent)
    : QObject(parent)
{
}

double NavGeometry::sideSheetX(double areaWidth, double sheetWidth, double t)
{
    return areaWidth - sheetWidth * Motion::valueAt(Motion::Curve::standardDecelerate, std::clamp(t, 0.0, 1.0));
}

double NavGeometry::sideSheetWidth(double contentWidth, double maxWidth, double areaWidth)
{
    const double limit = maxWidth > 0 ? maxWidth : defaultSideSheetWidth;
    const double wanted = contentWidth > 0 ? contentWidth : limit;
    return std::max(0.0, std::min({wanted, limit, areaWidth}));
}

double NavGeometry::barrierOpacity(double t)
{
    // The ease curve (0.25, 0.1, 0.25, 1.0).
    return barrierAlpha / 255.0 * cubic(0.25, 0.1, 0.25, 1.0, t);
}

QPointF NavGeometry::popupPosition(const QSizeF &area, const QSizeF &popup, const QPointF &anchor)
{
    // Right and bottom limits first, then the left and top ones: a popup that does not fit
    // starts at the left or top edge and overflows to the right or bottom.
    const double x = std::max(0.0, std::min(anchor.x() - popup.width(), area.width() - 16.0 - popup.width()));
    const double y = std::max(0.0, std::min(anchor.y(), area.height() - 16.0 - popup.height()));
    return {x, y};
}

QPointF NavGeometry::popupAnchorPoint(const QPointF &anchorTopLeft)
{
    return anchorTopLeft + QPointF(48.0, -8.0);
}

QSizeF NavGeometry::dialogContentSize(const QSizeF &view)
{
    return {std::clamp(view.width() - 40.0, 0.0, 300.0), std::max(0.0, std::min(view.height() - 40.0, 500.0))};
}

double NavGeometry::fadeAndSlideOpacity(double primary, double secondary)
{
    return Motion::valueAt(Motion::Curve::easeInExpo, std::clamp(primary, 0.0, 1.0))
        * (1.0 - easeOutExpo(secondary));
}

double NavGeometry::fadeAndSlideShift(double primary, double secondary, bool reverse)
{
    const double p = std::clamp(primary, 0.0, 1.0);
    const double own = reverse ? Motion::flippedValueAt(Motion::Curve::pageSlide, p)
                               : Motion::valueAt(Motion::Curve::pageSlide, p);
    const double s = std::clamp(secondary, 0.0, 1.0);
    const double below = reverse ? easeInToLinear(s) : linearToEaseOut(s);
    return (1.0 - own) - below / 3.0;
}

QVariantList NavGeometry::curvePoints(const QString &name, bool flipped)
{
    QEasingCurve curve = cubicCurve(0.0, 0.0, 1.0, 1.0);
    if (name == QLatin1String("linearToEaseOut"))
        curve = cubicCurve(0.35, 0.91, 0.33, 0.97);
    else if (name == QLatin1String("easeInToLinear"))
        curve = cubicCurve(0.67, 0.03, 0.65, 0.09);
    else if (name == QLatin1String("easeOutExpo"))
        curve = cubicCurve(0.19, 1.0, 0.22, 1.0);
    else {
        const int value = QMetaEnum::fromType<Motion::Curve>().keyToValue(name.toLatin1().constData());
        if (value >= 0)
            curve = Motion::curve(static_cast<Motion::Curve>(value));
    }
    if (flipped)
        curve = Motion::flipped(curve);
    QVariantList points;
    for (const QPointF &p : curve.toCubicSpline()) {
        points.append(p.x());
        points.append(p.y());
    }
    return points;
}

double NavGeometry::containerOpenOpacity(double v, bool flipped)
{
    // Weights 0.2 / 0.2 / 0.6; flipped: the same pieces with the weights reversed (0.6 / 0.2 / 0.2).
    const double t = std::clamp(v, 0.0, 1.0);
    const double start = flipped ? 0.6 : 0.2;
    const double end = flipped ? 0.8 : 0.4;
    if (t <= start)
        return 0.0;
    if (t >= end)
        return 1.0;
    return (t - start) / (end - start);
}

} // namespace quorvel::widgets

#include "moc_nav_geometry.cpp"
