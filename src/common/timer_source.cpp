#include "common/timer_source.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

namespace quorvel::common {

namespace {
// An id is the start's number above the slot's index: 2^24 deadlines alive at
// once, and 2^40 starts before a number would come round again.
constexpr int kTimerSlotBits = 24;
constexpr quint64 kTimerSlotMask = (quint64(1) << kTimerSlotBits) - 1;
} // namespace

QtTimerSource::QtTimerSource(QObject *parent)
    : QObject(parent)
{
}

QtTimerSource::~QtTimerSource()
{
    if (m_qtTimer != 0)
        killTimer(m_qtTimer);
}

QtTimerSource &QtTimerSource::instance()
{
    // Owned by the application object, so its timers go before the event
    // loop's thread data does.
    static auto *source = new QtTimerSource(QCoreApplication::instance());
    return *source;
}

TimerSource::TimerId QtTimerSource::startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback)
{
    std::uint32_t slot = 0;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        if (m_slots.size() > kTimerSlotMask) {
            qFatal("QtTimerSource: too many deadlines alive");
        }
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    const TimerId id = (++m_started << kTimerSlotBits) | slot;
    Slot &record = m_slots[slot];
    record.deadline = Clock::now() + std::max(delay, std::chrono::milliseconds(0));
    record.id = id;
    record.callback = std::move(callback);
    m_heap.push_back(slot);
    record.heapIndex = m_heap.size() - 1;
    siftUp(record.heapIndex);
    if (m_qtTimer == 0 || record.deadline < m_armedFor)
        arm();
    return id;
}

void QtTimerSource::cancel(TimerId id)
{
    const auto slot = static_cast<std::uint32_t>(id & kTimerSlotMask);
    if (id == 0 || slot >= m_slots.size() || m_slots[slot].id != id)
        return;
    // Destroyed here, not when the slot is next used: a callback may hold what
    // its owner expects gone once cancelled.
    (void)remove(slot);
    // A later first deadline is found when the armed timer fires; only an empty
    // queue stops it, so an idle program does not wake for nothing.
    if (m_heap.empty() && m_qtTimer != 0) {
        killTimer(m_qtTimer);
        m_qtTimer = 0;
    }
}

bool QtTimerSource::earlier(std::uint32_t a, std::uint32_t b) const
{
    const Slot &x = m_slots[a];
    const Slot &y = m_slots[b];
    return x.deadline < y.deadline || (x.deadline == y.deadline && x.id < y.id);
}

void QtTimerSource::place(std::size_t heapIndex, std::uint32_t slot)
{
    m_heap[heapIndex] = slot;
    m_slots[slot].heapIndex = heapIndex;
}

void QtTimerSource::siftUp(std::size_t heapIndex)
{
    const std::uint32_t slot = m_heap[heapIndex];
    while (heapIndex > 0) {
        const std::size_t parent = (heapIndex - 1) / 2;
        if (!earlier(slot, m_heap[parent]))
            break;
        place(heapIndex, m_heap[parent]);
        heapIndex = parent;
    }
    place(heapIndex, slot);
}

void QtTimerSource::siftDown(std::size_t heapIndex)
{
    const std::uint32_t slot = m_heap[heapIndex];
    const std::size_t size = m_heap.size();
    for (;;) {
        std::size_t child = 2 * heapIndex + 1;
        if (child >= size)
            break;
        if (child + 1 < size && earlier(m_heap[child + 1], m_heap[child]))
            ++child;
        if (!earlier(m_heap[child], slot))
            break;
        place(heapIndex, m_heap[child]);
        heapIndex = child;
    }
    place(heapIndex, slot);
}

std::function<void()> QtTimerSource::remove(std::uint32_t slot)
{
    Slot &record = m_slots[slot];
    const std::size_t at = record.heapIndex;
    const std::uint32_t last = m_heap.back();
    m_heap.pop_back();
    if (last != slot) {
        place(at, last);
        // The moved record may belong above or below its new place.
        if (at > 0 && earlier(last, m_heap[(at - 1) / 2]))
            siftUp(at);
        else
            siftDown(at);
    }
    record.id = 0;
    m_free.push_back(slot);
    return std::exchange(record.callback, nullptr);
}

void QtTimerSource::arm()
{
    if (m_heap.empty()) {
        if (m_qtTimer != 0)
            killTimer(m_qtTimer);
        m_qtTimer = 0;
        return;
    }
    const auto earliest = m_slots[m_heap.front()].deadline;
    if (m_qtTimer != 0 && m_armedFor == earliest)
        return;
    if (m_qtTimer != 0)
        killTimer(m_qtTimer);
    // Rounded up: a deadline is never served before its time.
    const auto remaining = std::max(earliest - Clock::now(), Clock::duration::zero());
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    m_qtTimer = startTimer(wait, Qt::PreciseTimer);
    m_armedFor = earliest;
    if (m_qtTimer == 0)
        qWarning("QtTimerSource: timer not started");
}

void QtTimerSource::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_qtTimer || m_qtTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_qtTimer);
    m_qtTimer = 0;
    const auto now = Clock::now();
    const QPointer<QtTimerSource> self(this);
    // One at a time: a callback may cancel a deadline that is due in this same
    // pass, and a cancelled deadline must not run.
    while (!m_heap.empty() && m_slots[m_heap.front()].deadline <= now) {
        auto callback = remove(m_heap.front());
        callback();
        if (!self)
            return;
    }
    arm();
}

} // namespace quorvel::common
