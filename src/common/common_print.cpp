#include "common/common_print.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::common {

ThrottledPrinter::ThrottledPrinter(Output output, Clock clock, bool startDrainer, std::size_t capacity,
                                   std::chrono::milliseconds pause)
    : m_output(std::move(output))
    , m_clock(std::move(clock))
    , m_capacity(capacity)
    , m_pause(pause)
{
    if (startDrainer)
        m_drainer = std::thread([this] { runDrainer(); });
}

ThrottledPrinter::~ThrottledPrinter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_drainer.joinable())
        m_drainer.join();
    flush();
}

void ThrottledPrinter::print(const QString &line)
{
    bool left = false;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(line);
        left = drainLocked().count() > 0;
    }
    if (left)
        m_wake.notify_one();
}

std::chrono::milliseconds ThrottledPrinter::drain()
{
    const std::lock_guard lock(m_mutex);
    return drainLocked();
}

std::chrono::milliseconds ThrottledPrinter::drainLocked()
{
    using namespace std::chrono;
    if (m_queue.empty())
        return milliseconds::zero();
    const auto now = m_clock();
    if (m_printed >= m_capacity) {
        const auto since = duration_cast<milliseconds>(now - m_burstStart);
        if (since < m_pause)
            return m_pause - since;
        m_printed = 0;
    }
    if (m_printed == 0)
        m_burstStart = now;
    // Output happens under the lock so lines from several threads keep one order.
    while (!m_queue.empty() && m_printed < m_capacity) {
        const QString line = std::move(m_queue.front());
        m_queue.pop_front();
        m_output(line);
        m_printed += static_cast<std::size_t>(line.size()) + 1;
    }
    return m_queue.empty() ? milliseconds::zero() : m_pause;
}

void ThrottledPrinter::flush()
{
    const std::lock_guard lock(m_mutex);
    while (!m_queue.empty()) {
        m_output(m_queue.front());
        m_queue.pop_front();
    }
}

std::size_t ThrottledPrinter::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void ThrottledPrinter::runDrainer()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        const auto wait = drainLocked();
        if (wait.count() == 0)
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        else
            m_wake.wait_for(lock, wait, [this] { return m_stop; });
    }
}

CommonPrint &CommonPrint::instance()
{
    static CommonPrint printer;
    return printer;
}

CommonPrint::CommonPrint()
    : m_debugOutput(std::make_unique<ThrottledPrinter>([](const QString &line) { qDebug().noquote() << line; },
                                                       [] { return std::chrono::steady_clock::now(); }))
{
}

void CommonPrint::log(const QString &text, models::LogLevel level)
{
    const QString line = QStringLiteral("[APP] ") + text;
    m_debugOutput->print(line);
    Sink sink;
    {
        const std::lock_guard lock(m_mutex);
        sink = m_sink;
    }
    if (sink)
        sink(level, line);
}

void CommonPrint::attach(Sink sink)
{
    const std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void CommonPrint::detach()
{
    const std::lock_guard lock(m_mutex);
    m_sink = nullptr;
}

bool CommonPrint::isAttached() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_sink);
}

CommonPrint::Sink postedTo(QObject *context, CommonPrint::Sink sink)
{
    QPointer<QObject> target(context);
    return [target, sink = std::move(sink)](models::LogLevel level, const QString &line) {
        if (!target)
            return;
        // Queued even on the target's own thread: one path, one order.
        QMetaObject::invokeMethod(
            target.data(),
            [sink, level, line] {
                if (sink)
                    sink(level, line);
            },
            Qt::QueuedConnection);
    };
}

} // namespace quorvel::common
