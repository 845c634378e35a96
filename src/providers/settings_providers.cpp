#include "providers/settings_providers.h"

#include "common/debouncer.h"
#include "common/preferences.h"

namespace quorvel::providers {

models::Config config(st::Ref &ref)
{
    models::Config c;
    c.appSettingProps = ref.watch(appSettingProvider);
    c.windowProps = ref.watch(windowSettingProvider);
    c.vpnProps = ref.watch(vpnSettingProvider);
    c.networkProps = ref.watch(networkSettingProvider);
    c.themeProps = ref.watch(themeSettingProvider);
    c.currentProfileId = ref.watch(currentProfileIdProvider);
    c.davProps = ref.watch(davSettingProvider);
    c.overrideDns = ref.watch(overrideDnsProvider);
    c.hotKeyActions = ref.watch(hotKeyActionsProvider);
    c.proxiesStyleProps = ref.watch(proxiesStyleSettingProvider);
    c.patchClashConfig = ref.watch(patchClashConfigProvider);
    c.excludeSSIDs = ref.watch(excludeSSIDsProvider);
    return c;
}

std::vector<st::Override> buildConfigOverrides(const models::Config &c)
{
    return {
        appSettingProvider.overrideWithValue(c.appSettingProps),
        windowSettingProvider.overrideWithValue(c.windowProps),
        vpnSettingProvider.overrideWithValue(c.vpnProps),
        networkSettingProvider.overrideWithValue(c.networkProps),
        themeSettingProvider.overrideWithValue(c.themeProps),
        currentProfileIdProvider.overrideWithValue(c.currentProfileId),
        davSettingProvider.overrideWithValue(c.davProps),
        overrideDnsProvider.overrideWithValue(true),
        hotKeyActionsProvider.overrideWithValue(c.hotKeyActions),
        proxiesStyleSettingProvider.overrideWithValue(c.proxiesStyleProps),
        patchClashConfigProvider.overrideWithValue(c.patchClashConfig),
        excludeSSIDsProvider.overrideWithValue(c.excludeSSIDs),
    };
}

SettingsPersistence::SettingsPersistence(st::Container &container, Saver saver)
    : m_container(container), m_saver(std::move(saver))
{
}

void SettingsPersistence::start()
{
    m_subscription = m_container.listen<models::Config>(
        configProvider, [this](const std::optional<models::Config> &, const models::Config &) { saveDebounce(); });
}

void SettingsPersistence::saveDebounce()
{
    auto debouncer = m_container.read(debouncerProvider);
    debouncer->call(models::FunctionTag::savePreferences, [this, token = m_container.token()] {
        if (token.expired())
            return;
        auto task = m_saver(m_container.read(configProvider)); // its result is not examined
    });
}

QCoro::Task<bool> SettingsPersistence::saveNow()
{
    co_return co_await m_saver(m_container.read(configProvider));
}

QCoro::Task<> SettingsPersistence::flush()
{
    if (!isPending())
        co_return;
    cancelPending();
    co_await m_saver(m_container.read(configProvider));
}

void SettingsPersistence::cancelPending()
{
    m_container.read(debouncerProvider)->cancel(models::FunctionTag::savePreferences);
}

bool SettingsPersistence::isPending() const
{
    return m_container.read(debouncerProvider)->isPending(models::FunctionTag::savePreferences);
}

SettingsPersistence::Saver SettingsPersistence::preferencesSaver(common::Preferences &preferences)
{
    return [&preferences](models::Config c) { return preferences.saveConfig(std::move(c)); };
}

const st::NotifierProvider<AppSetting> appSettingProvider{"appSettingProvider", Lifetime::AutoDispose};
const st::NotifierProvider<WindowSetting> windowSettingProvider{"windowSettingProvider", Lifetime::KeepAlive};
const st::NotifierProvider<VpnSetting> vpnSettingProvider{"vpnSettingProvider", Lifetime::AutoDispose};
const st::NotifierProvider<NetworkSetting> networkSettingProvider{"networkSettingProvider",
                                                                 Lifetime::AutoDispose};
const st::NotifierProvider<ThemeSetting> themeSettingProvider{"themeSettingProvider", Lifetime::AutoDispose};
const st::NotifierProvider<CurrentProfileId> currentProfileIdProvider{"currentProfileIdProvider",
                                                                     Lifetime::AutoDispose};
const st::NotifierProvider<DavSetting> davSettingProvider{"davSettingProvider", Lifetime::AutoDispose};
const st::NotifierProvider<OverrideDns> overrideDnsProvider{"overrideDnsProvider", Lifetime::AutoDispose};
const st::NotifierProvider<HotKeyActions> hotKeyActionsProvider{"hotKeyActionsProvider",
                                                               Lifetime::AutoDispose};
const st::NotifierProvider<ProxiesStyleSetting> proxiesStyleSettingProvider{"proxiesStyleSettingProvider",
                                                                           Lifetime::AutoDispose};
const st::NotifierProvider<PatchClashConfigSetting> patchClashConfigProvider{"patchClashConfigProvider",
                                                                            Lifetime::AutoDispose};
const st::NotifierProvider<ExcludeSSIDs> excludeSSIDsProvider{"excludeSSIDsProvider", Lifetime::AutoDispose};
const st::Computed<models::Config> configProvider{"configProvider", Lifetime::AutoDispose, config};

} // namespace quorvel::providers
