#include "widgets/charts.h"

#include "widgets/theme.h"

#include <QPainter>
#include <QPointF>

#include <cmath>
#include <utility>
#include <numbers>

namespace quorvel::widgets {

namespace {

std::vector<charts::Point> toPoints(const QVariantList &list)
{
    std::vector<charts::Point> out;
    out.reserve(list.size());
    for (const QVariant &v : list) {
        if (v.canConvert<QPointF>() && v.typeId() != QMetaType::QVariantMap) {
            const QPointF p = v.toPointF();
            out.push_back({p.x(), p.y()});
        } else {
            const QVariantMap m = v.toMap();
            out.push_back({m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble()});
        }
    }
    return out;
}

std::vector<charts::DonutChartData> toDonut(const QVariantList &list)
{
    std::vector<charts::DonutChartData> out;
    out.reserve(list.size());
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        out.emplace_back(m.value(QStringLiteral("value")).toDouble(), m.value(QStringLiteral("color")).value<QColor>());
    }
    return out;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace

AnimatedChart::AnimatedChart(int duration, double progress, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_duration(duration)
    , m_progress(progress)
{
    setAntialiasing(true);
    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    connect(&m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toDouble();
        emit progressChanged();
        update();
    });
}

void AnimatedChart::setDuration(int ms)
{
    if (ms == m_duration)
        return;
    m_duration = ms;
    emit durationChanged();
}

bool AnimatedChart::takeFirstSeries()
{
    return !std::exchange(m_started, true);
}

void AnimatedChart::startMove()
{
    m_controller.stop();
    m_progress = 0;
    if (m_duration > 0) {
        m_controller.setDuration(m_duration);
        m_controller.start();
    } else {
        m_progress = 1;
    }
    emit progressChanged();
}

LineChart::LineChart(QQuickItem *parent) : AnimatedChart(0, 1, parent) {}

void LineChart::setPoints(const QVariantList &points)
{
    m_source = points;
    const auto next = charts::getRenderPoints(toPoints(points));
    if (takeFirstSeries()) {
        m_previous = next;
        m_next = next;
    } else {
        m_previous = m_next;
        m_next = next;
        startMove();
    }
    emit pointsChanged();
    update();
}

void LineChart::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void LineChart::setGradient(bool on)
{
    if (on == m_gradient)
        return;
    m_gradient = on;
    emit gradientChanged();
    update();
}

const QLinearGradient &LineChart::shader(const QSizeF &size)
{
    if (!m_shader || m_shaderSize != size || m_shaderColor != m_color) {
        QLinearGradient g(QPointF(size.width() / 2, 0), QPointF(size.width() / 2, size.height() + 4));
        QColor top = m_color;
        top.setAlpha(97);
        QColor bottom = m_color;
        bottom.setAlpha(15);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        m_shader = g;
        m_shaderSize = size;
        m_shaderColor = m_color;
    }
    return *m_shader;
}

void LineChart::paint(QPainter *painter)
{
    if (m_next.empty())
        return;
    const QSizeF size(width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath line = charts::getAnimatedPath(m_previous, m_next, progress(), size);
    if (m_gradient) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(shader(size));
        painter->drawPath(charts::getFillPath(line, size));
    }
    QPen pen(m_color, 2);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(line);
}

DonutChart::DonutChart(QQuickItem *parent) : AnimatedChart(300, 0, parent) {}

void DonutChart::setChartData(const QVariantList &data)
{
    auto next = toDonut(data);
    if (hasSeries() && next == m_data)
        return;
    m_source = data;
    if (takeFirstSeries()) {
        m_oldData = next;
        m_data = std::move(next);
    } else if (!moving() && !charts::donutSharesDiffer(m_data, next, kStillShare)) {
        m_oldData = next;
        m_data = std::move(next);
    } else {
        // The move starts from the data last given, not from what is on screen.
        m_oldData = std::move(m_data);
        m_data = std::move(next);
        startMove();
    }
    m_cacheProgress.reset();
    emit chartDataChanged();
    update();
}

void DonutChart::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit textScaleChanged();
    update();
}

const std::vector<charts::DonutChartData> &DonutChart::interpolated()
{
    if (!m_cacheProgress || *m_cacheProgress != progress()) {
        m_cache = charts::interpolateDonut(m_oldData, m_data, progress());
        m_cacheProgress = progress();
    }
    return m_cache;
}

charts::DonutGeometry DonutChart::geometry()
{
    return charts::donutGeometry(interpolated(), QSizeF(width(), height()), Theme::ap(10, m_textScale));
}

QVariantList DonutChart::arcs() const
{
    auto *self = const_cast<DonutChart *>(this);
    QVariantList out;
    for (const auto &arc : self->geometry().arcs)
        out.append(QVariantMap{{QStringLiteral("start"), arc.startRadians},
                               {QStringLiteral("sweep"), arc.sweepRadians},
                               {QStringLiteral("color"), arc.color}});
    return out;
}

void DonutChart::paint(QPainter *painter)
{
    const charts::DonutGeometry g = geometry();
    if (g.arcs.empty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto &arc : g.arcs) {
        QPen pen(arc.color, g.strokeWidth, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        QPainterPath path;
        // Qt counts angles anticlockwise in degrees; the ring runs clockwise from the top.
        path.arcMoveTo(g.square, -degrees(arc.startRadians));
        path.arcTo(g.square, -degrees(arc.startRadians), -degrees(arc.sweepRadians));
        painter->drawPath(path);
    }
}

} // namespace quorvel::widgets

#include "moc_charts.cpp"
