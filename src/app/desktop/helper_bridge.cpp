#include "app/desktop/helper_bridge.h"

#include "app/desktop/platform_services.h"

#include "common/timer_source.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace quorvel::desktop {

CoreHelperAdapter::CoreHelperAdapter(platform::HelperClient &client, platform::HelperService &service)
    : m_client(client), m_service(service)
{
}

QCoro::Task<bool> CoreHelperAdapter::checkIsAdmin()
{
    auto check = m_service.checkIsAdmin();
    const bool admin = co_await check;
    co_return admin;
}

QCoro::Task<bool> CoreHelperAdapter::startCoreByHelper(QString pipeName)
{
    auto start = m_client.startCoreByHelper(std::move(pipeName));
    const bool started = co_await start;
    co_return started;
}

QCoro::Task<void> CoreHelperAdapter::stopCoreByHelper()
{
    // A refused stop leaves nothing to undo here: the core service waits for
    // the disconnection and ends the process itself when it does not come.
    auto stop = m_client.stopCoreByHelper();
    co_await stop;
}

QCoro::Task<void> CoreHelperAdapter::settle(core::Millis grace)
{
    auto settled = m_client.settle(grace);
    co_await settled;
}

DesktopHelper::DesktopHelper(platform::HelperClientOptions options, const QString &helperPath,
                             common::TimerSource &timers, std::unique_ptr<platform::HelperServiceManager> manager)
    : m_client(std::move(options))
    , m_manager(manager ? std::move(manager) : platform::makePlatformHelperServiceManager(helperPath))
{
    m_service = std::make_unique<platform::HelperService>(
        *m_manager, [this]() -> QCoro::Task<bool> { return m_client.pingHelper(); }, timers);
    m_adapter = std::make_unique<CoreHelperAdapter>(m_client, *m_service);
}

DesktopHelper::~DesktopHelper() = default;

void DesktopHelper::endPendingCalls(std::chrono::milliseconds limit)
{
    if (m_client.pendingCalls() == 0)
        return;
    m_client.cancelPending();
    // A cancelled call resumes from the event loop, never from here.
    const QDeadlineTimer deadline(limit);
    while (m_client.pendingCalls() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

void DesktopHelper::attach(core::CoreService &service, DesktopPlatformServices &platform)
{
    service.setHelper(m_adapter.get());
    platform.setHelperService(m_service.get());
}

} // namespace quorvel::desktop
