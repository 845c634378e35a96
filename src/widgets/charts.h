#pragma once
// The two small animated charts of the dashboard, painted directly: a smoothed line over
// a gradient fill, and a ring of arcs whose lengths animate on a log scale.

#include "widgets/chart_math.h"

#include <QColor>
#include <QLinearGradient>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::widgets {

/// What both charts share: a series moves from the one before it over `duration` ms
/// (at once when 0), `progress` running from 0 to 1; the first series shows at once.
class AnimatedChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    [[nodiscard]] int duration() const { return m_duration; }
    void setDuration(int ms);
    [[nodiscard]] double progress() const { return m_progress; }

signals:
    void durationChanged();
    void progressChanged();

protected:
    AnimatedChart(int duration, double progress, QQuickItem *parent);
    /// True once, for the first series.
    [[nodiscard]] bool takeFirstSeries();
    /// Starts the move to the series just given.
    void startMove();
    [[nodiscard]] bool hasSeries() const { return m_started; }
    [[nodiscard]] bool moving() const { return m_controller.state() == QAbstractAnimation::Running; }

private:
    int m_duration;
    double m_progress;
    bool m_started = false;
    QVariantAnimation m_controller;
};

/// A smoothed line over a filled area. Every assignment of `points` counts as a new series
/// (lists are compared by identity, so an equal list restarts the move as well).
class LineChart : public AnimatedChart
{
    Q_OBJECT
    QML_ELEMENT
    /// Points as {x, y} objects or QPointF values, in drawing order.
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// Without it only the line is drawn.
    Q_PROPERTY(bool gradient READ gradient WRITE setGradient NOTIFY gradientChanged)

public:
    explicit LineChart(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariantList points() const { return m_source; }
    void setPoints(const QVariantList &points);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool gradient() const { return m_gradient; }
    void setGradient(bool on);

    void paint(QPainter *painter) override;

signals:
    void pointsChanged();
    void colorChanged();
    void gradientChanged();

private:
    [[nodiscard]] const QLinearGradient &shader(const QSizeF &size);

    QVariantList m_source;
    QColor m_color = Qt::black;
    bool m_gradient = true;
    std::vector<charts::Point> m_previous;
    std::vector<charts::Point> m_next;
    // The gradient is made once per size and colour.
    std::optional<QLinearGradient> m_shader;
    QSizeF m_shaderSize;
    QColor m_shaderColor;
};

/// A ring of coloured arcs, one per segment, whose changes animate on a log scale so that
/// segments of very different sizes move smoothly. `data` holds {value, color} objects.
class DonutChart : public AnimatedChart
{
    Q_OBJECT
    QML_ELEMENT
    // Named chartData: an item's `data` is its list of children.
    Q_PROPERTY(QVariantList chartData READ chartData WRITE setChartData NOTIFY chartDataChanged)
    /// The ring's stroke width before text scaling (ap).
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)

public:
    explicit DonutChart(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariantList chartData() const { return m_source; }
    /// Equal data change nothing; a change of no segment's share by as much as
    /// `kStillShare` of the ring is drawn at once rather than moved to, so a slowly
    /// drifting total does not keep the window drawing.
    void setChartData(const QVariantList &data);
    static constexpr double kStillShare = 1.0 / 720;
    [[nodiscard]] double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    /// What the ring shows at the present progress (for tests and tooltips).
    Q_INVOKABLE [[nodiscard]] QVariantList arcs() const;

    void paint(QPainter *painter) override;

signals:
    void chartDataChanged();
    void textScaleChanged();

private:
    [[nodiscard]] const std::vector<charts::DonutChartData> &interpolated();
    [[nodiscard]] charts::DonutGeometry geometry();

    QVariantList m_source;
    std::vector<charts::DonutChartData> m_oldData;
    std::vector<charts::DonutChartData> m_data;
    double m_textScale = 1;
    std::optional<double> m_cacheProgress;
    std::vector<charts::DonutChartData> m_cache;
};

} // namespace quorvel::widgets
