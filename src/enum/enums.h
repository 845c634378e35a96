// The closed sets of choices shared by every subsystem, each declared once with
// its values (index order) and, where they differ from the names, its JSON
// texts. See enum_support.h for the declaring macros and the helpers that turn
// values into texts and back; the operations that belong to single
// enumerations are at the end of this file.
#pragma once

#include "enum/enum_support.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

namespace quorvel::models {

// The platform the client runs on; see SupportPlatformExt.
QUORVEL_ENUM(SupportPlatform, Windows, MacOS, Linux, Android)

// Type of a proxy group. JSON text is the core's configuration word; the core's run-time data uses the names.
QUORVEL_ENUM_TEXTS(GroupType, (Selector, URLTest, Fallback, LoadBalance, Relay), "select", "url-test", "fallback", "load-balance", "relay")

// The core's routing mode; stepped in index order (see ModeExt::next).
QUORVEL_ENUM(Mode, rule, global, direct)

// Layout class by window width (see ViewModeExt::fromWidth).
QUORVEL_ENUM(ViewMode, mobile, laptop, desktop)

// Level of a log line and the core's log level.
QUORVEL_ENUM(LogLevel, debug, info, warning, error, silent)

// Unit of a shown byte count: value n stands for 1024^n bytes.
QUORVEL_ENUM(TrafficUnit, B, KB, MB, GB, TB)

// Where a navigation item shows.
QUORVEL_ENUM(NavigationItemMode, mobile, desktop, more)

// Order of the proxies within a group.
QUORVEL_ENUM(ProxiesSortType, none, delay, name)

// Network stack of the core's TUN device.
QUORVEL_ENUM(TunStack, gvisor, system, mixed)

// Per-application access control mode.
QUORVEL_ENUM(AccessControlMode, acceptSelected, rejectSelected)

// Order of the access-control application list.
QUORVEL_ENUM(AccessSortType, none, name, time)

// How a profile came in.
QUORVEL_ENUM(ProfileType, file, url)

// Whether the core looks up the local process of a connection.
QUORVEL_ENUM(FindProcessMode, always, off)

// Style of a chip. `delete` is a C++ keyword, hence `delete_`; its name text stays "delete".
QUORVEL_ENUM(ChipType, action, delete_)

// Style of a card.
QUORVEL_ENUM(CommonCardType, plain, filled)

// Layout of the proxies page.
QUORVEL_ENUM(ProxiesType, tab, list)

// Density of the proxy grid.
QUORVEL_ENUM(ProxiesLayout, loose, standard, tight)

// Size of a proxy card, tallest first.
QUORVEL_ENUM(ProxyCardType, expand, shrink, min)

// The core's DNS enhanced mode; two JSON texts are hyphenated.
QUORVEL_ENUM_TEXTS(DnsMode, (normal, fakeIp, redirHost, hosts), "normal", "fake-ip", "redir-host", "hosts")

// Whether the core's external controller listens; the JSON text is the value of the core's "external-controller" key.
QUORVEL_ENUM_TEXTS(ExternalControllerStatus, (close, open), "", "127.0.0.1:9090")

// Modifier keys of a hot key, in the order the recorder collects them.
QUORVEL_ENUM(KeyboardModifier, alt, capsLock, control, fn, meta, shift)

// What a hot key does.
QUORVEL_ENUM(HotAction, start, view, mode, proxy, tun)

// How a group's icon is drawn in the proxies list headers.
QUORVEL_ENUM(ProxiesIconStyle, none, standard, icon)

// Routing of the TUN device.
QUORVEL_ENUM(RouteMode, bypassPrivate, config)

// State of the privileged helper service.
QUORVEL_ENUM(WindowsHelperServiceStatus, none, presence, running)

// Keys of the debounce and throttle slots.
QUORVEL_ENUM(FunctionTag, applyProfile, autoLaunch, changeProxy, checkIp, loadedProvider, logs, renderPause, requests, savePreferences, suspend, updateConfig, updateDelay, updateGroups)

// The cards a configurable dashboard can hold.
QUORVEL_ENUM(DashboardWidget, networkSpeed, outboundModeV2, outboundMode, trafficUsage, networkDetection, tunButton, vpnButton, systemProxyButton, intranetIp, memoryInfo)

// How the core loads its geo-data files.
QUORVEL_ENUM(GeodataLoader, standard, memconservative)

// The main pages of the navigation; indices 1..7 are significant (see PageLabelExt::caption).
QUORVEL_ENUM(PageLabel, dashboard, proxies, shop, profiles, tools, logs, requests, resources, connections)

// Type of a rule. JSON and database text is the name; the rule-line keyword is RuleActionExt::keyword.
QUORVEL_ENUM(RuleAction, DOMAIN, DOMAIN_SUFFIX, DOMAIN_KEYWORD, DOMAIN_REGEX, GEOSITE, IP_CIDR, IP_CIDR6, IP_SUFFIX, IP_ASN, GEOIP, SRC_GEOIP, SRC_IP_ASN, SRC_IP_CIDR, SRC_IP_SUFFIX, DST_PORT, SRC_PORT, IN_PORT, IN_TYPE, IN_USER, IN_NAME, PROCESS_PATH, PROCESS_PATH_REGEX, PROCESS_NAME, PROCESS_NAME_REGEX, UID, NETWORK, DSCP, RULE_SET, AND, OR, NOT, SUB_RULE, MATCH)

// How a profile's configuration is overridden; stored by name.
QUORVEL_ENUM(OverwriteType, standard, script, custom)

// Built-in rule targets besides the proxy groups.
QUORVEL_ENUM(RuleTarget, DIRECT, REJECT)

// Strategy for restoring a backup.
QUORVEL_ENUM(RestoreStrategy, compatible, override)

// Languages of the text editor page.
QUORVEL_ENUM(Language, yaml, javaScript, json)

// Keys of the search-query slots.
QUORVEL_ENUM(QueryTag, proxies)

// Keys of the loading flags.
QUORVEL_ENUM(LoadingTag, profiles, proxies, batteryOptimization)

// State of the connection to the core; index order fixes the status colours.
QUORVEL_ENUM(CoreStatus, connecting, connected, disconnected)

// Role of a profile-rule link; stored by name.
QUORVEL_ENUM(RuleScene, added, disabled, custom)

// Position of an item within a visually joined run of list items.
QUORVEL_ENUM(ItemPosition, start, middle, end, startAndEnd)

// Method of a core request, spelled on the wire as its name.
QUORVEL_ENUM(ActionMethod, message, initClash, getIsInit, forceGc, shutdown, validateConfig, updateConfig, getConfig, getProxies, changeProxy, getTraffic, getTotalTraffic, resetTraffic, asyncTestDelay, getConnections, closeConnections, resetConnections, closeConnection, getExternalProviders, getExternalProvider, updateGeoData, updateExternalProvider, sideLoadExternalProvider, startLog, stopLog, startListener, stopListener, getCountryCode, getMemory, crash, setupConfig, deleteFile, setState, startTun, stopTun, getRunTime, updateDns, getAndroidVpnOptions, getCurrentProfileName)

// Type of a core event, spelled on the wire as its name.
QUORVEL_ENUM(CoreEventType, log, delay, request, loaded, crash, geoUpdate)

// Result code of a core reply; written as the JSON numbers 0 and -1 (own JSON conversion below).
QUORVEL_ENUM_TABLE(ResultType, (success, error), "0", "-1")

// Theme brightness choice of the theme settings.
QUORVEL_ENUM(ThemeMode, system, light, dark)

// Variant of the generated Material 3 colour scheme.
QUORVEL_ENUM(DynamicSchemeVariant, tonalSpot, fidelity, monochrome, neutral, vibrant, expressive, content, rainbow, fruitSalad)
// ResultType travels as a number: success 0, error -1.
template <typename BasicJsonType>
inline void to_json(BasicJsonType &j, const ResultType &e)
{
    j = e == ResultType::success ? 0 : -1;
}
template <typename BasicJsonType>
inline void from_json(const BasicJsonType &j, ResultType &e)
{
    if (j.is_number_integer() || j.is_number_float()) {
        const double n = j.template get<double>();
        if (n == 0) {
            e = ResultType::success;
            return;
        }
        if (n == -1) {
            e = ResultType::error;
            return;
        }
    }
    throw ReadError("ResultType must be 0 or -1");
}

// ---- Operations of single enumerations ----

namespace SupportPlatformExt {
// The platform this build runs on (Windows on the Windows build).
[[nodiscard]] SupportPlatform currentPlatform() noexcept;
// Key of the update check: 0 "windows", 1 "macos", 2 "linux", 3 and above "android".
[[nodiscard]] QString updateKey(SupportPlatform platform);
} // namespace SupportPlatformExt

namespace GroupTypeExtension {
// Reads a group type text in any letter case, compared whole and untrimmed:
// "select"/"selector", "url-test"/"urltest", "fallback",
// "load-balance"/"loadbalance", "relay". Anything else throws ReadError
// with an empty message.
[[nodiscard]] GroupType parse(const QString &text);
[[nodiscard]] GroupType parse(std::string_view utf8);
[[nodiscard]] inline GroupType parse(const char *utf8)
{
    return parse(std::string_view(utf8));
}
// The value names in index order: "Selector", "URLTest", ...
[[nodiscard]] QStringList valueList();
// True where the core itself picks the group's current proxy.
[[nodiscard]] constexpr bool isComputedSelected(GroupType type) noexcept
{
    return type == GroupType::URLTest || type == GroupType::Fallback;
}
} // namespace GroupTypeExtension

namespace ModeExt {
// The mode after `mode` in index order, wrapping from direct to rule.
[[nodiscard]] constexpr Mode next(Mode mode) noexcept
{
    const auto i = (enumIndex(mode) + 1) % enumCount<Mode>();
    return static_cast<Mode>(i);
}
} // namespace ModeExt

namespace ViewModeExt {
// Up to 600 logical pixels mobile, up to 840 laptop, above desktop.
[[nodiscard]] constexpr ViewMode fromWidth(double width) noexcept
{
    if (width <= 600)
        return ViewMode::mobile;
    if (width <= 840)
        return ViewMode::laptop;
    return ViewMode::desktop;
}
} // namespace ViewModeExt

namespace LogLevelExt {
// Colour-scheme role of a log entry's payload text; none for info, whose
// text keeps the colour of its text style.
[[nodiscard]] std::optional<std::string_view> colorRole(LogLevel level) noexcept;
} // namespace LogLevelExt

namespace PageLabelExt {
// Navigation caption chosen by index (dashboard and connections share one).
[[nodiscard]] QString caption(PageLabel label);
} // namespace PageLabelExt

namespace RuleActionExt {
// First part of a rule line: the name with "-" in place of "_".
[[nodiscard]] std::string_view keyword(RuleAction action) noexcept;
// The value whose keyword equals `keyword` exactly (case-sensitive), or none.
[[nodiscard]] std::optional<RuleAction> fromKeyword(std::string_view keyword) noexcept;
[[nodiscard]] std::optional<RuleAction> fromKeyword(const QString &keyword);
[[nodiscard]] inline std::optional<RuleAction> fromKeyword(const char *keyword) noexcept
{
    return fromKeyword(std::string_view(keyword));
}
// Whether a written rule line carries the "src" / "no-resolve" flags.
[[nodiscard]] bool hasParams(RuleAction action) noexcept;
// Every type a user can add, in index order: all but RULE_SET, SUB_RULE, MATCH.
[[nodiscard]] QList<RuleAction> addedRuleActions();
} // namespace RuleActionExt

namespace RuleTargetExt {
// Names of the built-in targets, "DIRECT" then "REJECT".
[[nodiscard]] QStringList baseTargets();
} // namespace RuleTargetExt

} // namespace quorvel::models
