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

/// A smoothed line over a filled area. Every assignment of `points` counts as a new series
/// (lists are compared by identity, so an equal list restarts the move as well).
class LineChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Points as {x, y} objects or QPointF values, in drawing order.
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    explicit LineChart(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariantList points() const { return m_source; }
    void setPoints(const QVariantList &points);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] int duration() const { return m_duration; }
    void setDuration(int ms);
    [[nodiscard]] bool gradient() const { return m_gradient; }
    void setGradient(bool on);
    [[nodiscard]] double progress() const { return m_progress; }

    void paint(QPainter *painter) override;

signals:
    void pointsChanged();
    void colorChanged();
    void durationChanged();
    void gradientChanged();
    void progressChanged();

private:
    [[nodiscard]] const QLinearGradient &shader(const QSizeF &size);

    QVariantList m_source;
    bool m_started = false;
    QColor m_color = Qt::black;
    int m_duration = 0;
    bool m_gradient = true;
    double m_progress = 1;
    std::vector<charts::Point> m_previous;
    std::vector<charts::Point> m_next;
    QVariantAnimation m_controller;
    // The gradient is made once per size and colour.
    std::optional<QLinearGradient> m_shader;
    QSizeF m_shaderSize;
    QColor m_shaderColor;
};

/// A ring of coloured arcs, one per segment, whose changes animate on a log scale so that
/// segments of very different sizes move smoothly. `data` holds {value, color} objects.
class DonutChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Named chartData: an item's `data` is its list of children.
    Q_PROPERTY(QVariantList chartData READ chartData WRITE setChartData NOTIFY chartDataChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    /// The ring's stroke width before text scaling (ap).
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    explicit DonutChart(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariantList chartData() const { return m_source; }
    void setChartData(const QVariantList &data);
    [[nodiscard]] int duration() const { return m_duration; }
    void setDuration(int ms);
    [[nodiscard]] double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    [[nodiscard]] double progress() const { return m_progress; }
    /// What the ring shows at the present progress (for tests and tooltips).
    Q_INVOKABLE [[nodiscard]] QVariantList arcs() const;

    void paint(QPainter *painter) override;

signals:
    void chartDataChanged();
    void durationChanged();
    void textScaleChanged();
    void progressChanged();

private:
    [[nodiscard]] const std::vector<charts::DonutChartData> &interpolated();
    [[nodiscard]] charts::DonutGeometry geometry();

    QVariantList m_source;
    bool m_started = false;
    std::vector<charts::DonutChartData> m_oldData;
    std::vector<charts::DonutChartData> m_data;
    int m_duration = 300;
    double m_textScale = 1;
    double m_progress = 0;
    QVariantAnimation m_controller;
    std::optional<double> m_cacheProgress;
    std::vector<charts::DonutChartData> m_cache;
};

} // namespace quorvel::widgets
