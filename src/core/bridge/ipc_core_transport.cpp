#include "core/bridge/ipc_core_transport.h"

#include "common/common_print.h"

#include <exception>

namespace quorvel::core {

IPCCoreTransport::IPCCoreTransport(QString pipeName, CorelinkApi &api) : m_pipeName(std::move(pipeName)), m_api(&api) {}

void IPCCoreTransport::init()
{
    try {
        m_subscribed = true;
        m_closed = false;
        m_pipeName = m_api->restartIpcServer(m_pipeName, [this](QByteArray frame) {
            if (m_subscribed)
                handleFrame(std::move(frame));
        });
    } catch (const std::exception &error) {
        m_subscribed = false;
        common::commonPrint().log(QStringLiteral("Failed to start IPC server: %1").arg(QString::fromUtf8(error.what())), models::LogLevel::error);
        throw;
    }
}

void IPCCoreTransport::handleFrame(QByteArray frame)
{
    if (frame.isEmpty())
        return;
    const auto kind = static_cast<unsigned char>(frame.at(0));
    // Dropping the first byte of an unshared array moves its start; nothing is copied.
    QByteArray payload = std::move(frame);
    payload.remove(0, 1);
    switch (kind) {
    case static_cast<unsigned char>(FrameKind::ready):
        common::commonPrint().log(QStringLiteral("IPC Ready"), models::LogLevel::info);
        m_ready.complete(true);
        break;
    case static_cast<unsigned char>(FrameKind::connected):
        common::commonPrint().log(QStringLiteral("IPC Connected"), models::LogLevel::info);
        m_connected.complete(true);
        break;
    case static_cast<unsigned char>(FrameKind::disconnected):
        common::commonPrint().log(QStringLiteral("IPC Disconnected"), models::LogLevel::info);
        m_connected = Signal();
        if (m_onDisconnect)
            m_onDisconnect();
        break;
    case static_cast<unsigned char>(FrameKind::data):
        if (m_dataListener)
            m_dataListener(payload);
        break;
    case static_cast<unsigned char>(FrameKind::error):
        common::commonPrint().log(QStringLiteral("IPC error: %1").arg(QString::fromUtf8(payload)), models::LogLevel::error);
        break;
    default:
        common::commonPrint().log(QStringLiteral("IPC unknown frame type: %1").arg(kind), models::LogLevel::warning);
        break;
    }
}

void IPCCoreTransport::send(const QString &text)
{
    m_api->sendIpcMessage(text.toUtf8());
}

void IPCCoreTransport::send(const QByteArray &utf8)
{
    m_api->sendIpcMessage(utf8);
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
