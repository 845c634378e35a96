#include "manager/manager_actions.h"

#include "actions/common_action.h"
#include "actions/core_api.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"
#include "providers/network_detection.h"

namespace quorvel::manager {

namespace {

class ContainerManagerActions final : public ManagerActions
{
public:
    explicit ContainerManagerActions(state::Container &container) : m_c(container) {}

    // Coroutine actions run on their own: the managers never wait for them.
    void updateStart() override { m_c.notifier(actions::commonActionProvider)->updateStart(); }
    void updateMode() override { m_c.notifier(actions::commonActionProvider)->updateMode(); }
    void changeMode(models::Mode mode) override { m_c.notifier(actions::setupActionProvider)->changeMode(mode); }
    void updateAutoLaunch() override { m_c.notifier(actions::systemActionProvider)->updateAutoLaunch(); }
    void updateVisible() override { std::ignore = m_c.notifier(actions::systemActionProvider)->updateVisible(); }
    void updateSystemProxy() override { m_c.notifier(actions::systemActionProvider)->updateSystemProxy(); }
    void updateTun() override { m_c.notifier(actions::systemActionProvider)->updateTun(); }
    void updateTray() override { std::ignore = m_c.notifier(actions::systemActionProvider)->updateTray(); }
    void handleBackOrExit() override
    {
        std::ignore = m_c.notifier(actions::systemActionProvider)->handleBackOrExit();
    }
    void handleExit() override { std::ignore = m_c.notifier(actions::systemActionProvider)->handleExit(); }
    void savePreferencesDebounce() override { m_c.notifier(actions::storeActionProvider)->savePreferencesDebounce(); }
    void updateGroupsDebounce() override { m_c.notifier(actions::proxiesActionProvider)->updateGroupsDebounce(); }
    void updateBrightness() override { m_c.notifier(actions::themeActionProvider)->updateBrightness(); }
    void updateViewSize(const models::ViewSize &size) override
    {
        m_c.notifier(actions::themeActionProvider)->updateViewSize(size);
    }
    void tryCheckIp() override { m_c.notifier(actions::setupActionProvider)->tryCheckIp(); }
    void startIpCheck() override { m_c.notifier(providers::networkDetectionProvider)->startCheck(); }
    void addCheckIpNum() override { std::ignore = m_c.notifier(providers::checkIpNumProvider)->add(); }
    QCoro::Task<> setCoreListening(bool listening) override
    {
        auto core = m_c.read(actions::coreControllerProvider);
        if (listening)
            co_await core->startListener();
        else
            co_await core->stopListener();
    }

private:
    state::Container &m_c;
};

} // namespace

std::unique_ptr<ManagerActions> makeContainerManagerActions(state::Container &container)
{
    return std::make_unique<ContainerManagerActions>(container);
}

} // namespace quorvel::manager
