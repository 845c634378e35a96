#include "views/monitoring/controller_connections_core.h"

#include "core/bridge/core_controller.h"

namespace quorvel::monitoring {

QCoro::Task<std::optional<QList<models::TrackerInfo>>> ControllerConnectionsCore::getConnections()
{
    co_return co_await m_controller.getConnections();
}

QCoro::Task<> ControllerConnectionsCore::closeConnection(QString id)
{
    co_await m_controller.closeConnection(std::move(id));
}

QCoro::Task<> ControllerConnectionsCore::closeConnections()
{
    co_await m_controller.closeConnections();
}

} // namespace quorvel::monitoring
