// Turns changes of the state into debounced work (saving the settings,
// refreshing the groups, switching the core's listeners while suspended,
// public-IP checks) and follows the application's lifecycle and the
// platform's brightness.
#pragma once

#include "common/debouncer.h"
#include "manager/manager_actions.h"
#include "providers/state/container.h"

#include <QObject>

#include <functional>
#include <vector>

namespace quorvel::manager {

class AppStateManager : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> resumeRender;            // Render.resume
        std::function<void(std::function<void()>)> afterNextFrame;
    };

    AppStateManager(state::Container &container, common::Debouncer &debouncer, ManagerActions &actions,
                    Hooks hooks, QObject *parent = nullptr);

    /// The application's lifecycle: logged; on becoming active, frames
    /// resume and, after the next frame, a public-IP check if one is wanted.
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void didChangePlatformBrightness();
    /// A pointer moved over the window.
    void onHover();

private:
    state::Container &m_container;
    common::Debouncer &m_debouncer;
    ManagerActions &m_actions;
    Hooks m_hooks;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace quorvel::manager
