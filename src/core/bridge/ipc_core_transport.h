#pragma once
// Turns the pipe server's frames into a connection state and a stream of message
// payloads, and writes messages to the core.
#include "common/completion.h"
#include "core/bridge/corelink_api.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace quorvel::core {

using Millis = std::chrono::milliseconds;
// A completion without a value: the connected, ready and shutdown signals.
using Signal = common::Completion<bool>;

class IPCCoreTransport
{
public:
    using DataListener = std::function<void(const QByteArray &payload)>;

    IPCCoreTransport(QString pipeName, CorelinkApi &api);

    // Starts the server; the ready signal completes when the ready frame arrives.
    // Throws (after logging) when the server cannot be started.
    void init();
    // Awaitable: init() then wait for the ready signal.
    [[nodiscard]] Signal::Wait ready() const { return m_ready.wait(); }

    // The single listener of the data stream.
    void setDataListener(DataListener listener) { m_dataListener = std::move(listener); }
    void setDisconnectCallback(std::function<void()> callback) { m_onDisconnect = std::move(callback); }

    void send(const QString &text);
    // The message as UTF-8 already: no round trip through UTF-16.
    void send(const QByteArray &utf8);
    // Replaces the connected signal with a fresh one.
    void disconnected();
    void close();

    // Frame handler; the server delivers every frame here.
    void handleFrame(QByteArray frame);

    // The name the server listens on (another number than asked when a live server
    // held the asked one).
    [[nodiscard]] const QString &pipeName() const { return m_pipeName; }
    [[nodiscard]] Signal connectedSignal() const { return m_connected; }
    [[nodiscard]] Signal readySignal() const { return m_ready; }
    [[nodiscard]] CorelinkApi &api() const { return *m_api; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

private:
    QString m_pipeName;
    CorelinkApi *m_api;
    DataListener m_dataListener;
    std::function<void()> m_onDisconnect;
    Signal m_ready;
    Signal m_connected;
    bool m_subscribed = false;
    bool m_closed = false;
};

} // namespace quorvel::core
