#include "memory_reading.h"

#include "connection_timer.h"

#include "actions/core_api.h"
#include "common/common_print.h"
#include "models/traffic_show.h"
#include "providers/qml/facade.h"

#include <memory>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <psapi.h>
#elif defined(Q_OS_LINUX)
#include <cstdio>
#include <unistd.h>
#endif

namespace quorvel::dashboard {

namespace {

std::unique_ptr<MemoryReading> &sharedReading()
{
    static std::unique_ptr<MemoryReading> reading;
    return reading;
}

MemoryReading::Sources &pendingSources()
{
    static MemoryReading::Sources sources;
    return sources;
}

/// The core link of the installed container, or none before the application set it.
std::shared_ptr<actions::CoreApi> installedCore()
{
    state::Container *container = providers::qml::installedContainer();
    if (!container) {
        return nullptr;
    }
    try {
        return container->read(actions::coreControllerProvider);
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

qint64 processResidentBytes()
{
#if defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        return qint64(counters.WorkingSetSize);
    }
    return 0;
#elif defined(Q_OS_LINUX)
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return qint64(pages) * qint64(::sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

MemoryReading::MemoryReading(Sources sources) : m_sources(std::move(sources))
{
    if (!m_sources.clientBytes) {
        m_sources.clientBytes = processResidentBytes;
    }
    if (!m_sources.timers) {
        m_sources.timers = &common::QtTimerSource::instance();
    }
}

MemoryReading &MemoryReading::shared()
{
    auto &reading = sharedReading();
    if (!reading) {
        reading.reset(new MemoryReading(pendingSources()));
    }
    return *reading;
}

void MemoryReading::resetShared(Sources sources)
{
    auto &reading = sharedReading();
    if (reading && reading->m_next) {
        reading->m_sources.timers->cancel(*reading->m_next);
    }
    reading.reset();
    pendingSources() = std::move(sources);
}

void MemoryReading::resetShared()
{
    resetShared(Sources{});
}

void MemoryReading::addViewer()
{
    if (++m_viewers == 1 && !m_next && !m_reading) {
        // On the turn after the card was made, so its first frame is not held up.
        schedule(std::chrono::milliseconds(0));
    }
}

void MemoryReading::removeViewer()
{
    if (m_viewers > 0 && --m_viewers == 0 && m_next) {
        m_sources.timers->cancel(*m_next);
        m_next.reset();
    }
}

void MemoryReading::schedule(std::chrono::milliseconds delay)
{
    QPointer<MemoryReading> self(this);
    m_next = m_sources.timers->startSingleShot(delay, [self] {
        if (self) {
            self->m_next.reset();
            self->pollOnce();
        }
    });
}

QCoro::Task<> MemoryReading::pollOnce()
{
    QPointer<MemoryReading> self(this);
    auto reading = readOnce();
    co_await reading;
    // The next reading counts from the end of this one, and only while a card looks.
    if (self && self->m_viewers > 0 && !self->m_next) {
        self->schedule(kInterval);
    }
}

QCoro::Task<> MemoryReading::readOnce()
{
    if (m_reading) {
        co_return;
    }
    m_reading = true;
    QPointer<MemoryReading> self(this);
    qint64 total = m_sources.clientBytes();
    if (const std::shared_ptr<actions::CoreApi> core = installedCore(); core && core->isConnected()) {
        try {
            auto coreMemory = core->getMemory();
            total += co_await coreMemory;
        } catch (const std::exception &e) {
            // The client's own figure still stands; the card keeps polling.
            common::CommonPrint::instance().log(QStringLiteral("memory: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    if (!self) {
        co_return;
    }
    self->m_reading = false;
    if (self->m_bytes != total) {
        self->m_bytes = total;
        Q_EMIT self->bytesChanged();
    }
}

void MemoryReading::collectGarbage()
{
    const std::shared_ptr<actions::CoreApi> core = installedCore();
    if (!core) {
        return;
    }
    [](std::shared_ptr<actions::CoreApi> link) -> QCoro::Task<> {
        try {
            auto collecting = link->requestGc();
            co_await collecting;
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(QStringLiteral("memory: %1").arg(QString::fromUtf8(e.what())));
        }
    }(core);
}

MemoryCardState::MemoryCardState(QObject *parent) : QObject(parent), m_reading(&MemoryReading::shared())
{
    m_toldBytes = m_reading->bytes();
    connect(m_reading.data(), &MemoryReading::bytesChanged, this, &MemoryCardState::readingChanged);
    m_reading->addViewer();
}

void MemoryCardState::readingChanged()
{
    // While the connection timer counts, its text redraws the window once a second. The
    // reading runs on a clock of its own, so telling each new figure at once would draw
    // a frame of its own between two ticks; it waits for the next tick instead (at most
    // a second). The first figure, and any while the timer stands, shows at once.
    ConnectionDurationController *timer = ConnectionDurationController::sharedIfMade();
    if (m_toldBytes == 0 || !timer || !timer->counting()) {
        tell();
        return;
    }
    if (m_waiting) {
        return;
    }
    m_waiting = connect(timer, &ConnectionDurationController::elapsedChanged, this, &MemoryCardState::tell);
    m_waitingTimerGone = connect(timer, &QObject::destroyed, this, &MemoryCardState::tell);
}

void MemoryCardState::tell()
{
    disconnect(std::exchange(m_waiting, {}));
    disconnect(std::exchange(m_waitingTimerGone, {}));
    const qint64 bytes = m_reading ? m_reading->bytes() : 0;
    if (bytes == m_toldBytes) {
        return;
    }
    m_toldBytes = bytes;
    Q_EMIT changed();
}

MemoryCardState::~MemoryCardState()
{
    if (m_reading && m_shown) {
        m_reading->removeViewer();
    }
}

void MemoryCardState::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    if (m_reading) {
        if (shown) {
            m_reading->addViewer();
        } else {
            m_reading->removeViewer();
        }
    }
    Q_EMIT shownChanged();
}

QString MemoryCardState::value() const
{
    return models::NumExt::traffic(double(m_toldBytes)).value;
}

QString MemoryCardState::unit() const
{
    return models::NumExt::traffic(double(m_toldBytes)).unit;
}

void MemoryCardState::collectGarbage()
{
    if (m_reading) {
        m_reading->collectGarbage();
    }
}

} // namespace quorvel::dashboard

#include "moc_memory_reading.cpp"
