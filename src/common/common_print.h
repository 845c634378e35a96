#pragma once

#include "enum/enums.h"

#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

namespace quorvel::common {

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
    CommonPrint() = default;

    mutable std::mutex m_mutex;
    Sink m_sink;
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
