#pragma once
// The connections pages' view of the running core: the core controller's
// connection calls, nothing else.
#include "views/monitoring/connections_view_state.h"

namespace quorvel::core {
class CoreController;
} // namespace quorvel::core

namespace quorvel::monitoring {

class ControllerConnectionsCore final : public ConnectionsCore
{
public:
    explicit ControllerConnectionsCore(core::CoreController &controller) : m_controller(controller) {}

    QCoro::Task<std::optional<QList<models::TrackerInfo>>> getConnections() override;
    QCoro::Task<> closeConnection(QString id) override;
    QCoro::Task<> closeConnections() override;

private:
    core::CoreController &m_controller;
};

} // namespace quorvel::monitoring
