#pragma once

#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <cstdint>
#include <vector>

class QTimerEvent;

namespace quorvel::common {

/// Where one-shot timers come from: the debouncer, the throttler, retries, request
/// time-outs and every bounded wait take one, so tests can move time by hand
/// instead of sleeping (the fake lives in the tests' support library).
class TimerSource
{
public:
    using TimerId = quint64;

    virtual ~TimerSource() = default;

    /// Runs `callback` once after `delay` unless cancelled first.
    virtual TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    /// Cancelling an unknown or already fired timer does nothing.
    virtual void cancel(TimerId id) = 0;
};

/// Timers on the Qt event loop of the thread that owns the source. They are
/// precise: Qt's default coarse timers may fire up to 5 % early, and a time-out
/// must never end before its time.
///
/// Requests start and cancel time-outs by the thousand, and Qt 6.4 finds a
/// timer to kill by a linear search of its thread's timer list, so a Qt timer
/// per deadline made every cancel cost as much as the number of timers alive.
/// The deadlines are kept in one ordered structure instead, served by one Qt
/// timer armed for the earliest of them: starting and cancelling are
/// logarithmic, whatever the number alive.
///
/// Every request starts one deadline and cancels it when its reply comes, so the
/// records are pooled: a slab of plain records reused through a free list and a
/// binary heap of their indices, ordered by deadline and then by start. Once the
/// slab has grown to the most deadlines alive at once, starting and cancelling
/// allocate nothing but what the callback itself needs.
class QtTimerSource final : public QObject, public TimerSource
{
public:
    explicit QtTimerSource(QObject *parent = nullptr);
    ~QtTimerSource() override;

    /// The source of the UI thread.
    [[nodiscard]] static QtTimerSource &instance();

    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    /// Deadlines started and not yet fired or cancelled.
    [[nodiscard]] std::size_t pendingCount() const { return m_heap.size(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Slot
    {
        Clock::time_point deadline{};
        // The id of the deadline in this slot; 0 while the slot is free. Ids grow
        // with every start, so equal deadlines fire in the order they were started.
        TimerId id = 0;
        std::size_t heapIndex = 0;
        std::function<void()> callback;
    };

    [[nodiscard]] bool earlier(std::uint32_t a, std::uint32_t b) const;
    void place(std::size_t heapIndex, std::uint32_t slot);
    void siftUp(std::size_t heapIndex);
    void siftDown(std::size_t heapIndex);
    // Takes the slot out of the heap and frees it; returns its callback.
    std::function<void()> remove(std::uint32_t slot);
    void arm();

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    // Slot indices; the earliest deadline first.
    std::vector<std::uint32_t> m_heap;
    // Ids are ours and never reused, so that a late cancel never stops someone
    // else's timer: the start number above the slot index.
    quint64 m_started = 0;
    int m_qtTimer = 0;
    Clock::time_point m_armedFor{};
};

} // namespace quorvel::common
