#pragma once

#include "enum/enums.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quorvel::common {

/// The debug output's rate limit: a burst of lines prints at once up to
/// `capacity` characters, then the rest waits for the pause to pass, in order,
/// so a flood of log lines cannot stall the thread that logs on a slow console
/// and no line is lost. Thread-safe; a background thread drains what waits.
class ThrottledPrinter
{
public:
    using Output = std::function<void(const QString &line)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::size_t kCapacity = 12 * 1024;
    static constexpr std::chrono::milliseconds kPause{1000};

    /// `startDrainer` false leaves the waiting lines to drain() (tests).
    ThrottledPrinter(Output output, Clock clock, bool startDrainer = true, std::size_t capacity = kCapacity,
                     std::chrono::milliseconds pause = kPause);
    ~ThrottledPrinter(); // prints whatever still waits

    ThrottledPrinter(const ThrottledPrinter &) = delete;
    ThrottledPrinter &operator=(const ThrottledPrinter &) = delete;

    void print(const QString &line);
    /// Prints what the current burst allows; returns how long until the rest
    /// may follow (zero when nothing waits).
    std::chrono::milliseconds drain();
    /// Prints everything that waits, ignoring the limit (exit).
    void flush();
    [[nodiscard]] std::size_t waiting() const;

private:
    std::chrono::milliseconds drainLocked();
    void runDrainer();

    Output m_output;
    Clock m_clock;
    const std::size_t m_capacity;
    const std::chrono::milliseconds m_pause;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QString> m_queue;
    std::size_t m_printed = 0; // characters in the current burst
    std::chrono::steady_clock::time_point m_burstStart{};
    bool m_stop = false;
    std::thread m_drainer;
};

/// The client's one logger. Every line goes to the debug output with the
/// "[APP] " prefix; once the application state has attached its sink, every
/// line also reaches the in-app log list. The sink lives in a higher layer, so
/// it is handed in as a function.
class CommonPrint
{
public:
    /// Receives the level and the whole line, prefix included.
    using Sink = std::function<void(models::LogLevel level, const QString &line)>;

    [[nodiscard]] static CommonPrint &instance();

    CommonPrint(const CommonPrint &) = delete;
    CommonPrint &operator=(const CommonPrint &) = delete;

    void log(const QString &text, models::LogLevel level = models::LogLevel::info);

    /// Called once the application state has attached; from then on lines
    /// also go to the sink. The sink is called on the thread that logs, which
    /// may be any thread: a sink that feeds objects of the UI thread (the in-app
    /// log list) is wrapped with postedTo().
    void attach(Sink sink);
    /// Back to debug output only (tests, shutdown).
    void detach();
    [[nodiscard]] bool isAttached() const;

private:
    CommonPrint();

    mutable std::mutex m_mutex;
    Sink m_sink;
    std::unique_ptr<ThrottledPrinter> m_debugOutput;
};

/// A sink that hands every line to `sink` on the thread of `context`, through its
/// event loop and in the order logged; lines arriving after `context` is destroyed
/// are dropped.
[[nodiscard]] CommonPrint::Sink postedTo(QObject *context, CommonPrint::Sink sink);

[[nodiscard]] inline CommonPrint &commonPrint()
{
    return CommonPrint::instance();
}

} // namespace quorvel::common
