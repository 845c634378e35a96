#pragma once
// Shared helpers of the core-bridge tests: a timer source driven by hand, a pipe
// server stand-in that records what is sent and lets a test inject frames, a log
// recorder, and a way to start a coroutine and look at its outcome later.
#include "core/bridge/async.h"
#include "core/bridge/bridge_log.h"
#include "core/bridge/corelink_api.h"
#include "core/bridge/core_event_manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quorvel::core::testing {

class FakeTimerSource final : public TimerSource
{
public:
    void singleShot(Millis delay, QObject *context, std::function<void()> fn) override
    {
        m_timers.push_back(Entry{m_now + delay, m_sequence++, QPointer<QObject>(context), std::move(fn)});
    }
    // Moves the clock forward and runs every timer that falls due, in time order.
    void advance(Millis by)
    {
        const Millis target = m_now + by;
        while (true) {
            auto next = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->due <= target && (next == m_timers.end() || it->due < next->due
                                          || (it->due == next->due && it->sequence < next->sequence)))
                    next = it;
            }
            if (next == m_timers.end())
                break;
            Entry entry = std::move(*next);
            m_timers.erase(next);
            m_now = entry.due;
            if (entry.context)
                entry.fn();
        }
        m_now = target;
    }
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }
    [[nodiscard]] Millis now() const { return m_now; }

private:
    struct Entry
    {
        Millis due;
        quint64 sequence;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::vector<Entry> m_timers;
    Millis m_now{0};
    quint64 m_sequence = 0;
};

// Records the bridge calls; frames reach the transport only when the test says so.
class FakeCorelink final : public CorelinkApi
{
public:
    void restartIpcServer(const QString &pipeName, FrameSink sink) override
    {
        if (failStart)
            throw std::runtime_error("address in use");
        ++restarts;
        name = pipeName;
        m_sink = std::move(sink);
    }
    void sendIpcMessage(const QByteArray &message) override { sent.push_back(message); }
    void stopIpcServer() override
    {
        ++stops;
        m_sink = nullptr;
    }
    void expectPeerProcess(qint64 pid) override { ownPids.push_back(pid); }
    void expectHelperPeerProcess(qint64 pid) override { helperPids.push_back(pid); }
    void clearExpectedPeers() override
    {
        ownPids.clear();
        helperPids.clear();
    }

    void frame(FrameKind kind, const QByteArray &payload = {})
    {
        if (m_sink)
            m_sink(makeFrame(kind, payload));
    }
    void raw(const QByteArray &bytes)
    {
        if (m_sink)
            m_sink(bytes);
    }

    bool failStart = false;
    int restarts = 0;
    int stops = 0;
    QString name;
    std::vector<QByteArray> sent;
    std::vector<qint64> ownPids;
    std::vector<qint64> helperPids;

private:
    FrameSink m_sink;
};

struct LogLine
{
    BridgeLogLevel level;
    QString text;
};

// Collects the bridge's log lines while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        m_previous = setBridgeLogSink([this](BridgeLogLevel level, const QString &text) { lines.push_back({level, text}); });
    }
    ~LogRecorder() { setBridgeLogSink(std::move(m_previous)); }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    [[nodiscard]] bool has(BridgeLogLevel level, const QString &part) const
    {
        for (const auto &line : lines) {
            if (line.level == level && line.text.contains(part))
                return true;
        }
        return false;
    }
    std::vector<LogLine> lines;

private:
    BridgeLogSink m_previous;
};

template<typename T>
struct Outcome
{
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template<>
struct Outcome<void>
{
    bool done = false;
    std::exception_ptr error;
};

/// Records every event the core service delivers, in order.
class EventLog : public CoreEventListener
{
public:
    void onLog(const Log &log) override { seen.push_back("log:" + log.payload); }
    void onDelay(const Delay &delay) override { seen.push_back("delay:" + delay.name); }
    void onRequest(const TrackerInfo &info) override { seen.push_back("request:" + info.id); }
    void onLoaded(const QString &name) override { seen.push_back("loaded:" + name); }
    void onCrash(const QString &message) override { seen.push_back("crash:" + message); }
    [[nodiscard]] bool has(const QString &entry) const { return seen.contains(entry); }
    QStringList seen;
};

namespace detail {
template<typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            out->value.emplace(co_await task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
} // namespace detail

// Starts the task at once; the outcome fills in when it finishes (the outcome is
// shared with the running coroutine, so it may be dropped early).
template<typename T>
std::shared_ptr<Outcome<T>> launch(QCoro::Task<T> task)
{
    auto out = std::make_shared<Outcome<T>>();
    { auto runner = detail::capture<T>(std::move(task), out); }
    return out;
}

// Runs the event loop until the condition holds (liveness bound only, never a
// measurement).
template<typename Condition>
bool spinUntil(Condition condition, int boundMs = 20000)
{
    return QTest::qWaitFor(condition, boundMs);
}

template<typename T>
std::string errorText(const Outcome<T> &outcome)
{
    if (!outcome.error)
        return {};
    try {
        std::rethrow_exception(outcome.error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown";
    }
}

} // namespace quorvel::core::testing
