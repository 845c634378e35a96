#include "core/bridge/ipc_core_transport.h"

#include "core/bridge/bridge_log.h"

#include <exception>

namespace quorvel::core {

IPCCoreTransport::IPCCoreTransport(QString pipeName, CorelinkApi &api) : m_pipeName(std::move(pipeName)), m_api(&api) {}

void IPCCoreTransport::init()
{
    try {
        m_subscribed = true;
        m_closed = false;
        m_api->restartIpcServer(m_pipeName, [this](const QByteArray &frame) {
            if (m_subscribed)
                handleFrame(frame);
        });
    } catch (const std::exception &error) {
        m_subscribed = false;
        bridgeLog(BridgeLogLevel::error, QStringLiteral("Failed to start IPC server: %1").arg(QString::fromUtf8(error.what())));
        throw;
    }
}

void IPCCoreTransport::handleFrame(const QByteArray &frame)
{
    if (frame.isEmpty())
        return;
    const auto kind = static_cast<unsigned char>(frame.at(0));
    const QByteArray payload = frame.mid(1);
    switch (kind) {
    case static_cast<unsigned char>(FrameKind::ready):
        bridgeLog(BridgeLogLevel::info, QStringLiteral("IPC Ready"));
        m_ready.complete(true);
        break;
    case static_cast<unsigned char>(FrameKind::connected):
        bridgeLog(BridgeLogLevel::info, QStringLiteral("IPC Connected"));
        m_connected.complete(true);
        break;
    case static_cast<unsigned char>(FrameKind::disconnected):
        bridgeLog(BridgeLogLevel::info, QStringLiteral("IPC Disconnected"));
        m_connected = Signal();
        if (m_onDisconnect)
            m_onDisconnect();
        break;
    case static_cast<unsigned char>(FrameKind::data):
        if (m_dataListener)
            m_dataListener(payload);
        break;
    case static_cast<unsigned char>(FrameKind::error):
        bridgeLog(BridgeLogLevel::error, QStringLiteral("IPC error: %1").arg(QString::fromUtf8(payload)));
        break;
    default:
        bridgeLog(BridgeLogLevel::warning, QStringLiteral("IPC unknown frame type: %1").arg(kind));
        break;
    }
}

void IPCCoreTransport::send(const QString &text)
{
    m_api->sendIpcMessage(text.toUtf8());
}

void IPCCoreTransport::disconnected()
{
    m_connected = Signal();
}

void IPCCoreTransport::close()
{
    m_subscribed = false;
    m_api->stopIpcServer();
    m_ready = Signal();
    m_connected = Signal();
    m_dataListener = nullptr;
    m_closed = true;
}

} // namespace quorvel::core
