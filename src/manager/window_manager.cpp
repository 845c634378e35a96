#include "manager/window_manager.h"

#include "common/common_print.h"
#include "providers/settings_providers.h"

namespace quorvel::manager {

WindowManager::WindowManager(state::Container &container, common::Debouncer &debouncer, ManagerActions &actions,
                             Hooks hooks, platform::WindowExtManager *windowExt, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_debouncer(debouncer)
    , m_actions(actions)
    , m_hooks(std::move(hooks))
    , m_windowExt(windowExt)
{
    m_autoLaunch = container.listen<models::AppSettingProps>(
        providers::appSettingProvider,
        [this](const std::optional<models::AppSettingProps> &previous, const models::AppSettingProps &next) {
            if (previous && previous->autoLaunch == next.autoLaunch)
                return;
            const bool on = next.autoLaunch;
            auto update = m_hooks.updateAutoLaunchStatus;
            m_debouncer.call(common::TimerTag(models::FunctionTag::autoLaunch), [update, on] {
                if (update)
                    update(on);
            });
        });
    if (m_windowExt)
        m_windowExt->addListener(this);
}

WindowManager::~WindowManager()
{
    if (m_windowExt)
        m_windowExt->removeListener(this);
}

void WindowManager::onMoved(QPoint topLeft)
{
    m_container.notifier(providers::windowSettingProvider)->update([topLeft](models::WindowProps props) {
        props.top = topLeft.y();
        props.left = topLeft.x();
        return props;
    });
}

void WindowManager::onResized(QSize size)
{
    m_container.notifier(providers::windowSettingProvider)->update([size](models::WindowProps props) {
        props.width = size.width();
        props.height = size.height();
        return props;
    });
}

void WindowManager::onMinimized()
{
    m_actions.savePreferencesDebounce();
    common::commonPrint().log(QStringLiteral("minimize"));
    if (m_hooks.pauseRender)
        m_hooks.pauseRender();
}

void WindowManager::onRestored()
{
    common::commonPrint().log(QStringLiteral("restore"));
    if (m_hooks.resumeRender)
        m_hooks.resumeRender();
}

void WindowManager::onFocused()
{
    common::commonPrint().log(QStringLiteral("focus"));
    if (m_hooks.resumeRender)
        m_hooks.resumeRender();
}

void WindowManager::onCloseRequested()
{
    m_actions.handleBackOrExit();
}

void WindowManager::onShouldTerminate()
{
    m_actions.handleExit();
}

} // namespace quorvel::manager

#include "moc_window_manager.cpp"
