// The persisted settings: one notifier provider per part of `Config`, the
// fold of all twelve into one `Config`, the start-up seeds, and the save path
// that writes the settings 600 ms after the last change.
#pragma once

#include "providers/services.h"

#include "models/config.h"

#include <qcoro/qcorotask.h>

namespace quorvel::common {
class Preferences;
}

namespace quorvel::providers {

template <typename T>
class SettingNotifier : public st::Notifier<T>
{
public:
    explicit SettingNotifier(T initial = T{}) : m_initial(std::move(initial)) {}
    T build(st::Ref &) override { return m_initial; }

private:
    T m_initial;
};

class AppSetting : public SettingNotifier<models::AppSettingProps> {};
class WindowSetting : public SettingNotifier<models::WindowProps> {};
class VpnSetting : public SettingNotifier<models::VpnProps> {};
class NetworkSetting : public SettingNotifier<models::NetworkProps> {};
class ThemeSetting : public SettingNotifier<models::ThemeProps>
{
public:
    ThemeSetting() : SettingNotifier(models::ThemeProps::defaults()) {}
};
class CurrentProfileId : public SettingNotifier<std::optional<qint64>> {};
class DavSetting : public SettingNotifier<std::optional<models::DAVProps>> {};
class OverrideDns : public SettingNotifier<bool>
{
public:
    OverrideDns() : SettingNotifier(true) {}
};
class HotKeyActions : public SettingNotifier<QList<models::HotKeyAction>> {};
class ProxiesStyleSetting : public SettingNotifier<models::ProxiesStyleProps> {};
class PatchClashConfigSetting : public SettingNotifier<models::PatchClashConfig> {};
class ExcludeSSIDs : public SettingNotifier<QStringList> {};

extern const st::NotifierProvider<AppSetting> appSettingProvider;
extern const st::NotifierProvider<WindowSetting> windowSettingProvider;
extern const st::NotifierProvider<VpnSetting> vpnSettingProvider;
extern const st::NotifierProvider<NetworkSetting> networkSettingProvider;
extern const st::NotifierProvider<ThemeSetting> themeSettingProvider;
extern const st::NotifierProvider<CurrentProfileId> currentProfileIdProvider;
extern const st::NotifierProvider<DavSetting> davSettingProvider;
extern const st::NotifierProvider<OverrideDns> overrideDnsProvider;
extern const st::NotifierProvider<HotKeyActions> hotKeyActionsProvider;
extern const st::NotifierProvider<ProxiesStyleSetting> proxiesStyleSettingProvider;
extern const st::NotifierProvider<PatchClashConfigSetting> patchClashConfigProvider;
extern const st::NotifierProvider<ExcludeSSIDs> excludeSSIDsProvider;

/// The twelve settings folded into one `Config`.
models::Config config(st::Ref &ref);
extern const st::Computed<models::Config> configProvider;

/// Seeds of the twelve providers from the stored settings. The override-DNS
/// switch starts on at every start, whatever was stored.
[[nodiscard]] std::vector<st::Override> buildConfigOverrides(const models::Config &config);

/// The save path: every change of `configProvider` arms the shared debouncer
/// (tag savePreferences, 600 ms); when it fires, the value of that moment is
/// written. The exit path flushes a pending save, and a data reset cancels it
/// so that a late save cannot undo the reset.
class SettingsPersistence
{
public:
    using Saver = std::function<QCoro::Task<bool>(models::Config)>;

    SettingsPersistence(st::Container &container, Saver saver);

    /// Listens to `configProvider` (not for the value present now) for as long as this lives.
    void start();
    void saveDebounce();
    /// Writes the current value at once; a pending debounced save still runs.
    QCoro::Task<bool> saveNow();
    /// When a debounced save is pending: cancels its timer and writes now.
    QCoro::Task<> flush();
    /// Drops a pending debounced save.
    void cancelPending();
    [[nodiscard]] bool isPending() const;

    /// The saver that writes through the settings store.
    [[nodiscard]] static Saver preferencesSaver(common::Preferences &preferences);

private:
    st::Container &m_container;
    Saver m_saver;
    std::optional<st::Subscription> m_subscription;
};

} // namespace quorvel::providers
