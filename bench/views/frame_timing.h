#pragma once
// Frames of a window on screen, timed one by one: a change is made, the events it
// posts are run and the window is grabbed, so the frame is really synchronised and
// drawn before the clock stops. Where the time goes is kept apart: the GUI thread's
// own work (bindings, delegates, the models), the scene graph's synchronisation and
// its rendering (both timed from the window's signals, which fire on the render
// thread, so the read-back of the grab is what the total has beyond the three).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace quorvel::bench {

struct FrameCost {
    double guiMs = 0;
    double syncMs = 0;
    double renderMs = 0;
    double totalMs = 0;
};

class FrameTiming
{
public:
    explicit FrameTiming(QQuickWindow &window) : m_window(window)
    {
        m_clock.start();
        m_connections[0] = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { m_syncStart = m_clock.nsecsElapsed(); },
            Qt::DirectConnection);
        m_connections[1] = QObject::connect(
            &window, &QQuickWindow::afterSynchronizing, &window, [this] { m_syncNs += m_clock.nsecsElapsed() - m_syncStart; },
            Qt::DirectConnection);
        m_connections[2] = QObject::connect(
            &window, &QQuickWindow::beforeRendering, &window, [this] { m_renderStart = m_clock.nsecsElapsed(); },
            Qt::DirectConnection);
        m_connections[3] = QObject::connect(
            &window, &QQuickWindow::afterRendering, &window, [this] { m_renderNs += m_clock.nsecsElapsed() - m_renderStart; },
            Qt::DirectConnection);
    }
    ~FrameTiming()
    {
        for (const auto &connection : m_connections)
            QObject::disconnect(connection);
    }
    FrameTiming(const FrameTiming &) = delete;
    FrameTiming &operator=(const FrameTiming &) = delete;

    /// One frame after `change` (none: an unchanged frame), not counted in the totals.
    FrameCost frame(const std::function<void()> &change = {})
    {
        const qint64 sync0 = m_syncNs;
        const qint64 render0 = m_renderNs;
        QElapsedTimer timer;
        timer.start();
        if (change)
            change();
        QCoreApplication::processEvents();
        FrameCost cost;
        cost.guiMs = double(timer.nsecsElapsed()) / 1e6;
        (void)m_window.grabWindow();
        cost.totalMs = double(timer.nsecsElapsed()) / 1e6;
        cost.syncMs = double(m_syncNs - sync0) / 1e6;
        cost.renderMs = double(m_renderNs - render0) / 1e6;
        return cost;
    }

    /// One frame of the benchmark's loop: its time is the iteration's (manual time)
    /// and it counts in the totals `report` gives.
    FrameCost record(benchmark::State &state, const std::function<void()> &change = {})
    {
        const FrameCost cost = frame(change);
        state.SetIterationTime(cost.totalMs / 1000.0);
        add(cost);
        return cost;
    }

    /// Counts a cost measured otherwise (e.g. a frame less an unchanged one).
    void add(const FrameCost &cost)
    {
        m_sum.guiMs += cost.guiMs;
        m_sum.syncMs += cost.syncMs;
        m_sum.renderMs += cost.renderMs;
        m_sum.totalMs += cost.totalMs;
        m_worstMs = std::max(m_worstMs, cost.totalMs);
        ++m_frames;
    }

    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] double worstMs() const { return m_worstMs; }
    [[nodiscard]] double meanMs() const { return m_frames > 0 ? m_sum.totalMs / m_frames : 0; }

    /// The counted frames' mean and worst, and the mean of each part, as counters
    /// named `<prefix>mean_ms`, `<prefix>worst_ms`, `<prefix>gui_ms`...
    void report(benchmark::State &state, const std::string &prefix = {}) const
    {
        const double n = m_frames > 0 ? m_frames : 1;
        state.counters[prefix + "mean_ms"] = m_sum.totalMs / n;
        state.counters[prefix + "worst_ms"] = m_worstMs;
        state.counters[prefix + "gui_ms"] = m_sum.guiMs / n;
        state.counters[prefix + "sync_ms"] = m_sum.syncMs / n;
        state.counters[prefix + "render_ms"] = m_sum.renderMs / n;
    }

private:
    QQuickWindow &m_window;
    QElapsedTimer m_clock;
    QMetaObject::Connection m_connections[4];
    std::atomic<qint64> m_syncStart{0};
    std::atomic<qint64> m_syncNs{0};
    std::atomic<qint64> m_renderStart{0};
    std::atomic<qint64> m_renderNs{0};
    FrameCost m_sum;
    double m_worstMs = 0;
    int m_frames = 0;
};

} // namespace quorvel::bench
