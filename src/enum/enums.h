// The closed sets of choices shared by every subsystem, with their exact
// names (index order) and JSON texts. See enum_support.h for the helpers that
// turn values into texts and back; the operations that belong to single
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
enum class SupportPlatform { Windows, MacOS, Linux, Android };
template <>
struct EnumInfo<SupportPlatform> {
    static constexpr std::string_view typeName = "SupportPlatform";
    static constexpr std::array<std::string_view, 4> names{"Windows", "MacOS", "Linux", "Android"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(SupportPlatform)

// Type of a proxy group. JSON text is the core's configuration word; the core's run-time data uses the names.
enum class GroupType { Selector, URLTest, Fallback, LoadBalance, Relay };
template <>
struct EnumInfo<GroupType> {
    static constexpr std::string_view typeName = "GroupType";
    static constexpr std::array<std::string_view, 5> names{"Selector", "URLTest", "Fallback", "LoadBalance", "Relay"};
    static constexpr std::array<std::string_view, 5> json{"select", "url-test", "fallback", "load-balance", "relay"};
};
QUORVEL_ENUM_JSON(GroupType)

// The core's routing mode; stepped in index order (see ModeExt::next).
enum class Mode { rule, global, direct };
template <>
struct EnumInfo<Mode> {
    static constexpr std::string_view typeName = "Mode";
    static constexpr std::array<std::string_view, 3> names{"rule", "global", "direct"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(Mode)

// Layout class by window width (see ViewModeExt::fromWidth).
enum class ViewMode { mobile, laptop, desktop };
template <>
struct EnumInfo<ViewMode> {
    static constexpr std::string_view typeName = "ViewMode";
    static constexpr std::array<std::string_view, 3> names{"mobile", "laptop", "desktop"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ViewMode)

// Level of a log line and the core's log level.
enum class LogLevel { debug, info, warning, error, silent };
template <>
struct EnumInfo<LogLevel> {
    static constexpr std::string_view typeName = "LogLevel";
    static constexpr std::array<std::string_view, 5> names{"debug", "info", "warning", "error", "silent"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(LogLevel)

// Unit of a shown byte count: value n stands for 1024^n bytes.
enum class TrafficUnit { B, KB, MB, GB, TB };
template <>
struct EnumInfo<TrafficUnit> {
    static constexpr std::string_view typeName = "TrafficUnit";
    static constexpr std::array<std::string_view, 5> names{"B", "KB", "MB", "GB", "TB"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(TrafficUnit)

// Where a navigation item shows.
enum class NavigationItemMode { mobile, desktop, more };
template <>
struct EnumInfo<NavigationItemMode> {
    static constexpr std::string_view typeName = "NavigationItemMode";
    static constexpr std::array<std::string_view, 3> names{"mobile", "desktop", "more"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(NavigationItemMode)

// Order of the proxies within a group.
enum class ProxiesSortType { none, delay, name };
template <>
struct EnumInfo<ProxiesSortType> {
    static constexpr std::string_view typeName = "ProxiesSortType";
    static constexpr std::array<std::string_view, 3> names{"none", "delay", "name"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProxiesSortType)

// Network stack of the core's TUN device.
enum class TunStack { gvisor, system, mixed };
template <>
struct EnumInfo<TunStack> {
    static constexpr std::string_view typeName = "TunStack";
    static constexpr std::array<std::string_view, 3> names{"gvisor", "system", "mixed"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(TunStack)

// Per-application access control mode.
enum class AccessControlMode { acceptSelected, rejectSelected };
template <>
struct EnumInfo<AccessControlMode> {
    static constexpr std::string_view typeName = "AccessControlMode";
    static constexpr std::array<std::string_view, 2> names{"acceptSelected", "rejectSelected"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(AccessControlMode)

// Order of the access-control application list.
enum class AccessSortType { none, name, time };
template <>
struct EnumInfo<AccessSortType> {
    static constexpr std::string_view typeName = "AccessSortType";
    static constexpr std::array<std::string_view, 3> names{"none", "name", "time"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(AccessSortType)

// How a profile came in.
enum class ProfileType { file, url };
template <>
struct EnumInfo<ProfileType> {
    static constexpr std::string_view typeName = "ProfileType";
    static constexpr std::array<std::string_view, 2> names{"file", "url"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProfileType)

// Whether the core looks up the local process of a connection.
enum class FindProcessMode { always, off };
template <>
struct EnumInfo<FindProcessMode> {
    static constexpr std::string_view typeName = "FindProcessMode";
    static constexpr std::array<std::string_view, 2> names{"always", "off"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(FindProcessMode)

// Style of a chip. `delete` is a C++ keyword, hence `delete_`; its name text stays "delete".
enum class ChipType { action, delete_ };
template <>
struct EnumInfo<ChipType> {
    static constexpr std::string_view typeName = "ChipType";
    static constexpr std::array<std::string_view, 2> names{"action", "delete"};
    static constexpr std::array<std::string_view, 2> json{"action", "delete"};
};
QUORVEL_ENUM_JSON(ChipType)

// Style of a card.
enum class CommonCardType { plain, filled };
template <>
struct EnumInfo<CommonCardType> {
    static constexpr std::string_view typeName = "CommonCardType";
    static constexpr std::array<std::string_view, 2> names{"plain", "filled"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(CommonCardType)

// Layout of the proxies page.
enum class ProxiesType { tab, list };
template <>
struct EnumInfo<ProxiesType> {
    static constexpr std::string_view typeName = "ProxiesType";
    static constexpr std::array<std::string_view, 2> names{"tab", "list"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProxiesType)

// Density of the proxy grid.
enum class ProxiesLayout { loose, standard, tight };
template <>
struct EnumInfo<ProxiesLayout> {
    static constexpr std::string_view typeName = "ProxiesLayout";
    static constexpr std::array<std::string_view, 3> names{"loose", "standard", "tight"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProxiesLayout)

// Size of a proxy card, tallest first.
enum class ProxyCardType { expand, shrink, min };
template <>
struct EnumInfo<ProxyCardType> {
    static constexpr std::string_view typeName = "ProxyCardType";
    static constexpr std::array<std::string_view, 3> names{"expand", "shrink", "min"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProxyCardType)

// The core's DNS enhanced mode; two JSON texts are hyphenated.
enum class DnsMode { normal, fakeIp, redirHost, hosts };
template <>
struct EnumInfo<DnsMode> {
    static constexpr std::string_view typeName = "DnsMode";
    static constexpr std::array<std::string_view, 4> names{"normal", "fakeIp", "redirHost", "hosts"};
    static constexpr std::array<std::string_view, 4> json{"normal", "fake-ip", "redir-host", "hosts"};
};
QUORVEL_ENUM_JSON(DnsMode)

// Whether the core's external controller listens; the JSON text is the value of the core's "external-controller" key.
enum class ExternalControllerStatus { close, open };
template <>
struct EnumInfo<ExternalControllerStatus> {
    static constexpr std::string_view typeName = "ExternalControllerStatus";
    static constexpr std::array<std::string_view, 2> names{"close", "open"};
    static constexpr std::array<std::string_view, 2> json{"", "127.0.0.1:9090"};
};
QUORVEL_ENUM_JSON(ExternalControllerStatus)

// Modifier keys of a hot key, in the order the recorder collects them.
enum class KeyboardModifier { alt, capsLock, control, fn, meta, shift };
template <>
struct EnumInfo<KeyboardModifier> {
    static constexpr std::string_view typeName = "KeyboardModifier";
    static constexpr std::array<std::string_view, 6> names{"alt", "capsLock", "control", "fn", "meta", "shift"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(KeyboardModifier)

// What a hot key does.
enum class HotAction { start, view, mode, proxy, tun };
template <>
struct EnumInfo<HotAction> {
    static constexpr std::string_view typeName = "HotAction";
    static constexpr std::array<std::string_view, 5> names{"start", "view", "mode", "proxy", "tun"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(HotAction)

// How a group's icon is drawn in the proxies list headers.
enum class ProxiesIconStyle { none, standard, icon };
template <>
struct EnumInfo<ProxiesIconStyle> {
    static constexpr std::string_view typeName = "ProxiesIconStyle";
    static constexpr std::array<std::string_view, 3> names{"none", "standard", "icon"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ProxiesIconStyle)

// Routing of the TUN device.
enum class RouteMode { bypassPrivate, config };
template <>
struct EnumInfo<RouteMode> {
    static constexpr std::string_view typeName = "RouteMode";
    static constexpr std::array<std::string_view, 2> names{"bypassPrivate", "config"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(RouteMode)

// State of the privileged helper service.
enum class WindowsHelperServiceStatus { none, presence, running };
template <>
struct EnumInfo<WindowsHelperServiceStatus> {
    static constexpr std::string_view typeName = "WindowsHelperServiceStatus";
    static constexpr std::array<std::string_view, 3> names{"none", "presence", "running"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(WindowsHelperServiceStatus)

// Keys of the debounce and throttle slots.
enum class FunctionTag { applyProfile, autoLaunch, changeProxy, checkIp, loadedProvider, logs, renderPause, requests, savePreferences, suspend, updateConfig, updateDelay, updateGroups };
template <>
struct EnumInfo<FunctionTag> {
    static constexpr std::string_view typeName = "FunctionTag";
    static constexpr std::array<std::string_view, 13> names{"applyProfile", "autoLaunch", "changeProxy", "checkIp", "loadedProvider", "logs", "renderPause", "requests", "savePreferences", "suspend", "updateConfig", "updateDelay", "updateGroups"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(FunctionTag)

// The cards a configurable dashboard can hold.
enum class DashboardWidget { networkSpeed, outboundModeV2, outboundMode, trafficUsage, networkDetection, tunButton, vpnButton, systemProxyButton, intranetIp, memoryInfo };
template <>
struct EnumInfo<DashboardWidget> {
    static constexpr std::string_view typeName = "DashboardWidget";
    static constexpr std::array<std::string_view, 10> names{"networkSpeed", "outboundModeV2", "outboundMode", "trafficUsage", "networkDetection", "tunButton", "vpnButton", "systemProxyButton", "intranetIp", "memoryInfo"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(DashboardWidget)

// How the core loads its geo-data files.
enum class GeodataLoader { standard, memconservative };
template <>
struct EnumInfo<GeodataLoader> {
    static constexpr std::string_view typeName = "GeodataLoader";
    static constexpr std::array<std::string_view, 2> names{"standard", "memconservative"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(GeodataLoader)

// The main pages of the navigation; indices 1..7 are significant (see PageLabelExt::caption).
enum class PageLabel { dashboard, proxies, shop, profiles, tools, logs, requests, resources, connections };
template <>
struct EnumInfo<PageLabel> {
    static constexpr std::string_view typeName = "PageLabel";
    static constexpr std::array<std::string_view, 9> names{"dashboard", "proxies", "shop", "profiles", "tools", "logs", "requests", "resources", "connections"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(PageLabel)

// Type of a rule. JSON and database text is the name; the rule-line keyword is RuleActionExt::keyword.
enum class RuleAction { DOMAIN, DOMAIN_SUFFIX, DOMAIN_KEYWORD, DOMAIN_REGEX, GEOSITE, IP_CIDR, IP_CIDR6, IP_SUFFIX, IP_ASN, GEOIP, SRC_GEOIP, SRC_IP_ASN, SRC_IP_CIDR, SRC_IP_SUFFIX, DST_PORT, SRC_PORT, IN_PORT, IN_TYPE, IN_USER, IN_NAME, PROCESS_PATH, PROCESS_PATH_REGEX, PROCESS_NAME, PROCESS_NAME_REGEX, UID, NETWORK, DSCP, RULE_SET, AND, OR, NOT, SUB_RULE, MATCH };
template <>
struct EnumInfo<RuleAction> {
    static constexpr std::string_view typeName = "RuleAction";
    static constexpr std::array<std::string_view, 33> names{"DOMAIN", "DOMAIN_SUFFIX", "DOMAIN_KEYWORD", "DOMAIN_REGEX", "GEOSITE", "IP_CIDR", "IP_CIDR6", "IP_SUFFIX", "IP_ASN", "GEOIP", "SRC_GEOIP", "SRC_IP_ASN", "SRC_IP_CIDR", "SRC_IP_SUFFIX", "DST_PORT", "SRC_PORT", "IN_PORT", "IN_TYPE", "IN_USER", "IN_NAME", "PROCESS_PATH", "PROCESS_PATH_REGEX", "PROCESS_NAME", "PROCESS_NAME_REGEX", "UID", "NETWORK", "DSCP", "RULE_SET", "AND", "OR", "NOT", "SUB_RULE", "MATCH"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(RuleAction)

// How a profile's configuration is overridden; stored by name.
enum class OverwriteType { standard, script, custom };
template <>
struct EnumInfo<OverwriteType> {
    static constexpr std::string_view typeName = "OverwriteType";
    static constexpr std::array<std::string_view, 3> names{"standard", "script", "custom"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(OverwriteType)

// Built-in rule targets besides the proxy groups.
enum class RuleTarget { DIRECT, REJECT };
template <>
struct EnumInfo<RuleTarget> {
    static constexpr std::string_view typeName = "RuleTarget";
    static constexpr std::array<std::string_view, 2> names{"DIRECT", "REJECT"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(RuleTarget)

// Strategy for restoring a backup.
enum class RestoreStrategy { compatible, override };
template <>
struct EnumInfo<RestoreStrategy> {
    static constexpr std::string_view typeName = "RestoreStrategy";
    static constexpr std::array<std::string_view, 2> names{"compatible", "override"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(RestoreStrategy)

// Languages of the text editor page.
enum class Language { yaml, javaScript, json };
template <>
struct EnumInfo<Language> {
    static constexpr std::string_view typeName = "Language";
    static constexpr std::array<std::string_view, 3> names{"yaml", "javaScript", "json"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(Language)

// Keys of the search-query slots.
enum class QueryTag { proxies };
template <>
struct EnumInfo<QueryTag> {
    static constexpr std::string_view typeName = "QueryTag";
    static constexpr std::array<std::string_view, 1> names{"proxies"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(QueryTag)

// Keys of the loading flags.
enum class LoadingTag { profiles, proxies, batteryOptimization };
template <>
struct EnumInfo<LoadingTag> {
    static constexpr std::string_view typeName = "LoadingTag";
    static constexpr std::array<std::string_view, 3> names{"profiles", "proxies", "batteryOptimization"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(LoadingTag)

// State of the connection to the core; index order fixes the status colours.
enum class CoreStatus { connecting, connected, disconnected };
template <>
struct EnumInfo<CoreStatus> {
    static constexpr std::string_view typeName = "CoreStatus";
    static constexpr std::array<std::string_view, 3> names{"connecting", "connected", "disconnected"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(CoreStatus)

// Role of a profile-rule link; stored by name.
enum class RuleScene { added, disabled, custom };
template <>
struct EnumInfo<RuleScene> {
    static constexpr std::string_view typeName = "RuleScene";
    static constexpr std::array<std::string_view, 3> names{"added", "disabled", "custom"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(RuleScene)

// Position of an item within a visually joined run of list items.
enum class ItemPosition { start, middle, end, startAndEnd };
template <>
struct EnumInfo<ItemPosition> {
    static constexpr std::string_view typeName = "ItemPosition";
    static constexpr std::array<std::string_view, 4> names{"start", "middle", "end", "startAndEnd"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ItemPosition)

// Method of a core request, spelled on the wire as its name.
enum class ActionMethod { message, initClash, getIsInit, forceGc, shutdown, validateConfig, updateConfig, getConfig, getProxies, changeProxy, getTraffic, getTotalTraffic, resetTraffic, asyncTestDelay, getConnections, closeConnections, resetConnections, closeConnection, getExternalProviders, getExternalProvider, updateGeoData, updateExternalProvider, sideLoadExternalProvider, startLog, stopLog, startListener, stopListener, getCountryCode, getMemory, crash, setupConfig, deleteFile, setState, startTun, stopTun, getRunTime, updateDns, getAndroidVpnOptions, getCurrentProfileName };
template <>
struct EnumInfo<ActionMethod> {
    static constexpr std::string_view typeName = "ActionMethod";
    static constexpr std::array<std::string_view, 39> names{"message", "initClash", "getIsInit", "forceGc", "shutdown", "validateConfig", "updateConfig", "getConfig", "getProxies", "changeProxy", "getTraffic", "getTotalTraffic", "resetTraffic", "asyncTestDelay", "getConnections", "closeConnections", "resetConnections", "closeConnection", "getExternalProviders", "getExternalProvider", "updateGeoData", "updateExternalProvider", "sideLoadExternalProvider", "startLog", "stopLog", "startListener", "stopListener", "getCountryCode", "getMemory", "crash", "setupConfig", "deleteFile", "setState", "startTun", "stopTun", "getRunTime", "updateDns", "getAndroidVpnOptions", "getCurrentProfileName"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ActionMethod)

// Type of a core event, spelled on the wire as its name.
enum class CoreEventType { log, delay, request, loaded, crash, geoUpdate };
template <>
struct EnumInfo<CoreEventType> {
    static constexpr std::string_view typeName = "CoreEventType";
    static constexpr std::array<std::string_view, 6> names{"log", "delay", "request", "loaded", "crash", "geoUpdate"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(CoreEventType)

// Result code of a core reply; written as the JSON numbers 0 and -1 (own JSON conversion below).
enum class ResultType { success, error };
template <>
struct EnumInfo<ResultType> {
    static constexpr std::string_view typeName = "ResultType";
    static constexpr std::array<std::string_view, 2> names{"success", "error"};
    static constexpr std::array<std::string_view, 2> json{"0", "-1"};
};

// Theme brightness choice of the theme settings.
enum class ThemeMode { system, light, dark };
template <>
struct EnumInfo<ThemeMode> {
    static constexpr std::string_view typeName = "ThemeMode";
    static constexpr std::array<std::string_view, 3> names{"system", "light", "dark"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(ThemeMode)

// Variant of the generated Material 3 colour scheme.
enum class DynamicSchemeVariant { tonalSpot, fidelity, monochrome, neutral, vibrant, expressive, content, rainbow, fruitSalad };
template <>
struct EnumInfo<DynamicSchemeVariant> {
    static constexpr std::string_view typeName = "DynamicSchemeVariant";
    static constexpr std::array<std::string_view, 9> names{"tonalSpot", "fidelity", "monochrome", "neutral", "vibrant", "expressive", "content", "rainbow", "fruitSalad"};
    static constexpr auto json = names;
};
QUORVEL_ENUM_JSON(DynamicSchemeVariant)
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
