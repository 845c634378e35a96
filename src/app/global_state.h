// The process-wide global state: it owns the one container of providers,
// runs the start-up that follows the first frame, and keeps the client's
// long-running chores (the periodic profile update, the relaunch poll, the
// deep-link question, the connectivity rule) until the root goes away.
#pragma once

#include "actions/uiservices.h"
#include "common/timer_source.h"
#include "providers/state/container.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::platform {
class RelaunchSignalWatcher;
}

namespace quorvel::app {

/// The commands start-up and the chores give. One interface, so their order
/// and their failures can be checked without the real actions; the
/// application forwards each to the action providers of the container.
class StartupSteps
{
public:
    virtual ~StartupSteps() = default;
    virtual QCoro::Task<> updateTray() = 0;          // SystemAction
    virtual QCoro::Task<> autoUpdateProfiles() = 0;  // ProfilesAction
    virtual QCoro::Task<> autoCheckUpdate() = 0;     // CommonAction
    virtual void updateAutoLaunch(bool on) = 0;      // launch at login
    virtual void setWindowVisible(bool visible) = 0; // the main window
    virtual QCoro::Task<> connectCore() = 0;         // CoreAction
    virtual QCoro::Task<> initCore() = 0;            // CoreAction
    virtual QCoro::Task<> initStatus() = 0;          // SetupAction
    virtual QCoro::Task<> handleExit() = 0;          // SystemAction: ends the process
    virtual QCoro::Task<> addProfileFormURL(QString url) = 0; // ProfilesAction
    virtual QCoro::Task<> updateLocalIp() = 0;       // SystemAction
    virtual QCoro::Task<> destroyCore() = 0;         // the core connection
};

/// The forwarding to the action providers of a container; `setWindowVisible`
/// and `updateAutoLaunch` go to the given functions (the platform's window
/// and launch-at-login facility).
[[nodiscard]] std::unique_ptr<StartupSteps> makeContainerStartupSteps(state::Container &container,
                                                                      std::function<void(bool)> setWindowVisible,
                                                                      std::function<void(bool)> updateAutoLaunch);

class GlobalState : public QObject
{
    Q_OBJECT
public:
    /// The pause between the end of one automatic profile update and the next.
    static constexpr std::chrono::seconds kAutoUpdateInterval{1200};

    /// What the after-first-frame start-up needs besides the container.
    struct AttachOptions {
        /// False when the settings store could not be opened: start-up then
        /// offers to clear it and exits.
        bool preferencesOpened = true;
        /// The settings store's file, removed when the user agrees.
        QString preferencesPath;
        /// The file a second instance writes to bring this one forward.
        QString relaunchSignalPath;
    };

    explicit GlobalState(QObject *parent = nullptr);
    ~GlobalState() override;

    /// The process's global state (the one `main` uses).
    [[nodiscard]] static GlobalState &instance();

    /// Creates the one container from the seeds and the injected services and
    /// points its post hook to the UI thread. Write-once: a second call throws
    /// std::logic_error.
    state::Container &init(std::vector<state::Override> overrides);
    [[nodiscard]] bool hasContainer() const { return m_container != nullptr; }
    /// Throws std::logic_error before init.
    [[nodiscard]] state::Container &container() const;

    /// The after-first-frame start-up, once (later calls return at once); then
    /// the chores start. Every step is caught on its own: a failing one is
    /// logged and shown as a toast, and the start-up still completes.
    QCoro::Task<> attach(std::shared_ptr<StartupSteps> steps, AttachOptions options);
    [[nodiscard]] bool isAttached() const;

    /// The deep-link question: "Add Profile", and on Confirm the profile is added.
    QCoro::Task<> handleInstallConfig(QString url);
    /// The connectivity callback: the local IP is refreshed; the public IP is
    /// checked again unless the change only added or removed a VPN.
    void onConnectivityChanged(const QStringList &kinds);
    /// Stops the chores, closes the core connection and exits.
    QCoro::Task<> dispose();
    /// The end of the process, after the event loop: the chores stop and the
    /// container goes, before the services it refers to.
    void shutdown();

    // Start-up pieces, public for tests.
    QCoro::Task<> _initApp();
    QCoro::Task<> _handleFailedPreference();
    void _acceptStartupNotices();
    void _autoUpdateProfilesTask();
    void _watchRelaunchSignal();

    /// Whether the automatic profile update is waiting for its next pass.
    [[nodiscard]] bool autoUpdateArmed() const { return m_autoUpdateTimer.has_value(); }
    /// The names of the start-up steps that failed (the latest attach).
    [[nodiscard]] const QStringList &failedSteps() const { return m_failedSteps; }

Q_SIGNALS:
    /// A second start asked to bring the window forward.
    void relaunchRequested();

private:
    [[nodiscard]] actions::UiServices &ui() const;
    [[nodiscard]] common::TimerSource &timers() const;
    QCoro::Task<> runStep(const char *name, std::function<QCoro::Task<>()> step);
    void startStep(const char *name, std::function<QCoro::Task<>()> step);
    void reportFailure(const char *name, const QString &error);
    QCoro::Task<> autoUpdatePass();

    std::unique_ptr<state::Container> m_container;
    std::shared_ptr<StartupSteps> m_steps;
    AttachOptions m_options;
    bool m_attaching = false;
    QStringList m_failedSteps;
    std::optional<common::TimerSource::TimerId> m_autoUpdateTimer;
    std::unique_ptr<platform::RelaunchSignalWatcher> m_relaunch;
    bool m_lastHasVpn = false;
    bool m_disposed = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quorvel::app
