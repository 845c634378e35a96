// Ties the main window to the state: its geometry into the window settings,
// frame pausing when minimised, the close and terminate requests to the
// system actions, and launch at login in step with its setting.
#pragma once

#include "common/debouncer.h"
#include "manager/manager_actions.h"
#include "platform/window.h"
#include "providers/state/container.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

namespace quorvel::manager {

class WindowManager : public QObject, public platform::WindowExtListener
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(bool on)> updateAutoLaunchStatus; // AutoLaunch.updateStatus
        std::function<void()> pauseRender;
        std::function<void()> resumeRender;
    };

    /// Listens to `windowExt` while it lives (may be null in tests).
    WindowManager(state::Container &container, common::Debouncer &debouncer, ManagerActions &actions, Hooks hooks,
                  platform::WindowExtManager *windowExt = nullptr, QObject *parent = nullptr);
    ~WindowManager() override;

    // The window's events, as the window reports them.
    void onMoved(QPoint topLeft);
    void onResized(QSize size);
    void onMinimized();
    void onRestored();
    void onFocused();
    /// The system asked to close (closing is prevented; the action decides).
    void onCloseRequested();
    void onShouldTerminate() override;

private:
    state::Container &m_container;
    common::Debouncer &m_debouncer;
    ManagerActions &m_actions;
    Hooks m_hooks;
    QPointer<platform::WindowExtManager> m_windowExt;
    state::Subscription m_autoLaunch;
};

} // namespace quorvel::manager
