// Turns the current profile into the core's running configuration and starts
// and stops proxying: the only writer of the final configuration file, the
// only sender of `setupConfig` and `updateConfig`, and the home of the
// run-time clock.
#pragma once

#include "actions/action_base.h"

#include "models/patch_clash_config.h"
#include "models/value_tuples.h"
#include "models/view_state.h"

#include <functional>
#include <optional>

namespace quorvel::actions {

class SetupAction : public ActionBase
{
    Q_OBJECT
public:
    using PreloadInvoke = std::function<void()>;

    /// Applies the current profile; sends it only when its key changed, unless
    /// forced. False when writing or sending the configuration failed (the
    /// failure has been shown); a profile the core cannot read throws.
    QCoro::Task<bool> applyProfile(bool force = false, PreloadInvoke preloadInvoke = {}, bool silence = false);
    /// A silent apply 600 ms after the last call (tag applyProfile).
    Q_INVOKABLE void applyProfileDebounce(bool force = false);
    /// `applyProfile()` after the next frame.
    Q_INVOKABLE void autoApplyProfile();
    /// The final configuration's text and its key.
    QCoro::Task<models::VM2<QString, QString>> getProfile(models::PatchClashConfig patchConfig,
                                                         models::SetupState setupState);
    /// The final configuration of a profile for a preview; empty on failure.
    QCoro::Task<QString> getProfileWithId(qint64 profileId);

    /// Starts (true) or stops (false) proxying.
    QCoro::Task<> updateStatus(bool start, bool isInit = false);
    /// The screens' start and stop: with `isInit` while start-up has not finished.
    Q_INVOKABLE void changeStatus(bool start);
    QCoro::Task<> handleStop();
    /// The start-up decision whether to start or only to apply.
    QCoro::Task<> initStatus();
    [[nodiscard]] bool isStart() const;
    /// A full re-apply after the current profile changed.
    Q_INVOKABLE void fullSetup();
    void changeMode(models::Mode mode);
    Q_INVOKABLE void changeModeCommand(int mode) { changeMode(static_cast<models::Mode>(mode)); }
    /// Pushes the core settings to the core, 600 ms after the last call (tag updateConfig).
    Q_INVOKABLE void updateConfigDebounce();
    Q_INVOKABLE void tryCheckIp();

    /// Milliseconds since the epoch at which proxying started; none while stopped.
    [[nodiscard]] std::optional<qint64> runStartedAt() const { return m_runStartedAt; }
    /// Whether the 1 s timer of the run-time clock is running.
    [[nodiscard]] bool hasRunTicker() const { return m_runTicker.has_value(); }

private:
    QCoro::Task<bool> _setupConfig(bool force, PreloadInvoke preloadInvoke, bool silence);
    QCoro::Task<> _updateConfig();
    /// The debounced apply of a start; a failure then stops proxying again.
    QCoro::Task<> _applyAfterStart(bool force);
    /// The core settings with a controller secret, generated and stored when empty.
    models::PatchClashConfig ensureControllerSecret();
    QCoro::Task<models::Result<bool>> _requestAdmin(bool enable);
    QCoro::Task<> _handleStart();
    [[nodiscard]] models::SetupParams _setupParams() const;
    void onTick();
    /// Runs `apply` now, or once the start-up has initialised the core and made
    /// its own first apply; while it waits, a later call replaces it.
    void whenStarted(std::function<void()> apply);

    std::optional<qint64> m_runStartedAt;
    std::optional<common::TimerSource::TimerId> m_runTicker;
    /// Set by a start whose configuration follows debounced; cleared by a stop.
    bool m_rollbackOnFailure = false;
    /// The apply waiting for the start-up, and whether one asked to be forced.
    std::function<void()> m_heldApply;
    bool m_heldForce = false;
    std::optional<state::Subscription> m_startedWatch;
};

extern const st::NotifierProvider<SetupAction> setupActionProvider;

} // namespace quorvel::actions
