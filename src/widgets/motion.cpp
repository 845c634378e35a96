#include "widgets/motion.h"

#include <QMetaEnum>
#include <QPointF>

#include <cmath>
#include <vector>

namespace quorvel::widgets {

namespace {
// Control points and end point of each cubic piece, as QEasingCurve::addCubicBezierSegment takes them.
std::vector<QPointF> controlPoints(Motion::Curve curve)
{
    auto cubic = [](double x1, double y1, double x2, double y2) {
        return std::vector<QPointF>{{x1, y1}, {x2, y2}, {1.0, 1.0}};
    };
    switch (curve) {
    case Motion::Curve::standard: return cubic(0.2, 0.0, 0.0, 1.0);
    case Motion::Curve::standardAccelerate: return cubic(0.3, 0.0, 1.0, 1.0);
    case Motion::Curve::standardDecelerate: return cubic(0.0, 0.0, 0.0, 1.0);
    case Motion::Curve::emphasizedAccelerate: return cubic(0.3, 0.0, 0.8, 0.15);
    case Motion::Curve::emphasizedDecelerate: return cubic(0.05, 0.7, 0.1, 1.0);
    case Motion::Curve::easeIn: return cubic(0.42, 0.0, 1.0, 1.0);
    case Motion::Curve::easeOut: return cubic(0.0, 0.0, 0.58, 1.0);
    case Motion::Curve::easeInOut: return cubic(0.42, 0.0, 0.58, 1.0);
    case Motion::Curve::easeOutBack: return cubic(0.175, 0.885, 0.32, 1.275);
    case Motion::Curve::easeInBack: return cubic(0.6, -0.28, 0.735, 0.045);
    case Motion::Curve::easeInExpo: return cubic(0.95, 0.05, 0.795, 0.035);
    case Motion::Curve::decelerate: return cubic(0.0, 0.0, 0.2, 1.0);
    case Motion::Curve::fastOutSlowIn: return cubic(0.4, 0.0, 0.2, 1.0);
    case Motion::Curve::pageSlide:
        // Two cubic pieces joined at (0.198, 0.541): a quick start and a long, soft landing.
        return {{0.056, 0.024}, {0.108, 0.3085}, {0.198, 0.541}, {0.3655, 1.0}, {0.5465, 0.989}, {1.0, 1.0}};
    }
    return cubic(0.0, 0.0, 1.0, 1.0);
}
} // namespace

Motion::Motion(QObject *parent)
    : QObject(parent)
{
}

QEasingCurve Motion::curve(Curve curve)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    const auto points = controlPoints(curve);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        easing.addCubicBezierSegment(points[i], points[i + 1], points[i + 2]);
    return easing;
}

QEasingCurve Motion::flipped(const QEasingCurve &curve)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    const QList<QPointF> points = curve.toCubicSpline();
    // Mirror every piece through (0.5, 0.5), in reverse order.
    QList<QPointF> all{{0.0, 0.0}};
    all.append(points);
    QList<QPointF> mirrored;
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        mirrored.append(QPointF(1.0 - all[i].x(), 1.0 - all[i].y()));
    for (qsizetype i = 1; i + 2 < mirrored.size(); i += 3)
        easing.addCubicBezierSegment(mirrored[i], mirrored[i + 1], mirrored[i + 2]);
    return easing;
}

double Motion::spring(double seconds)
{
    if (seconds <= 0)
        return 0.0;
    const double wt = springOmega() * seconds;
    return 1.0 - (1.0 + wt) * std::exp(-wt);
}

double Motion::valueAt(Curve c, double t) { return curve(c).valueForProgress(t); }
double Motion::flippedValueAt(Curve c, double t) { return flipped(curve(c)).valueForProgress(t); }

double Motion::at(const QString &name, double t, bool flip)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Curve>().keyToValue(name.toLatin1().constData(), &ok);
    if (!ok)
        return t;
    const auto c = static_cast<Curve>(value);
    return flip ? flippedValueAt(c, t) : valueAt(c, t);
}

QVariantList Motion::points(Curve c)
{
    QVariantList list;
    for (const QPointF &p : controlPoints(c)) {
        list.append(p.x());
        list.append(p.y());
    }
    return list;
}

} // namespace quorvel::widgets

#include "moc_motion.cpp"
