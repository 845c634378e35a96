#pragma once
// Shared helpers of the core-bridge tests: a pipe server stand-in that records what
// is sent and lets a test inject frames, a recorder of the logger's lines, and a way
// to start a coroutine and look at its outcome later. The hand-driven timer source
// comes from the tests' support library.
#include "fake_timer_source.h"
#include "common/common_print.h"
#include "core/bridge/corelink_api.h"
#include "core/bridge/core_event_manager.h"
#include "core/bridge/ipc_core_transport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quorvel::core::testing {

using quorvel::testing::FakeTimerSource;
using quorvel::testing::runPostedWork;
using models::LogLevel;

// Records the bridge calls; frames reach the transport only when the test says so.
class FakeCorelink final : public CorelinkApi
{
public:
    QString restartIpcServer(const QString &pipeName, FrameSink sink) override
    {
        if (failStart)
            throw std::runtime_error("address in use");
        ++restarts;
        name = pipeName;
        m_sink = std::move(sink);
        return name;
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

    // Delivers a frame as the server would, then lets the event loop run what it
    // posted (the resumption of the calls it completed), as the real loop would
    // before the next frame.
    void frame(FrameKind kind, const QByteArray &payload = {})
    {
        if (m_sink)
            m_sink(makeFrame(kind, payload));
        runPostedWork();
    }
    void raw(const QByteArray &bytes)
    {
        if (m_sink)
            m_sink(bytes);
        runPostedWork();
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
    LogLevel level;
    QString text;
};

// Collects the logger's lines while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        common::commonPrint().attach([this](LogLevel level, const QString &text) { lines.push_back({level, text}); });
    }
    ~LogRecorder() { common::commonPrint().detach(); }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    [[nodiscard]] bool has(LogLevel level, const QString &part) const
    {
        for (const auto &line : lines) {
            if (line.level == level && line.text.contains(part))
                return true;
        }
        return false;
    }
    std::vector<LogLine> lines;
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

// Starts the task at once and lets the event loop run what that posted; the outcome
// fills in when it finishes (the outcome is shared with the running coroutine, so it
// may be dropped early).
template<typename T>
std::shared_ptr<Outcome<T>> launch(QCoro::Task<T> task)
{
    auto out = std::make_shared<Outcome<T>>();
    { auto runner = detail::capture<T>(std::move(task), out); }
    runPostedWork();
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
